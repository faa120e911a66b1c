// A 1-2-1 kernel across the samples of a grid of every second pixel. Samples that lack a neighbour are not written.
#pragma once

#include "imaging/plane.h"

namespace cvdmft::blur {

inline void smooth_samples_across(ConstPlane from, Plane to, int rounding) {
    for (int y = 0; y < from.height; y += 2) {
        for (int x = 2; x < from.width - 2; x += 2) {
            to.at(x, y) = (from.at(x - 2, y) + 2 * from.at(x, y) + from.at(x + 2, y) + rounding) >> 2;
        }
    }
}

inline void smooth_samples_down(ConstPlane from, Plane to, int rounding) {
    for (int y = 2; y < from.height - 2; y += 2) {
        for (int x = 0; x < from.width; x += 2) {
            to.at(x, y) = (from.at(x, y - 2) + 2 * from.at(x, y) + from.at(x, y + 2) + rounding) >> 2;
        }
    }
}

}  // namespace cvdmft::blur
