// The colours of single pixels, and their mean over a box.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/colour.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

inline Yuv colour_at(ConstYuvPlanes picture, int x, int y) {
    return {picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y)};
}

struct ColourSum {
    void add(Yuv colour) {
        y += colour.y;
        u += colour.u;
        v += colour.v;
        ++count;
    }

    // Truncated; zeros if nothing was added.
    Yuv mean() const {
        const int divisor = std::max(count, 1);
        return {static_cast<int>(y / divisor), static_cast<int>(u / divisor), static_cast<int>(v / divisor)};
    }

    int64_t y = 0;
    int64_t u = 0;
    int64_t v = 0;
    int count = 0;
};

// Over the pixels of `box` that pass test(x, y).
template <typename Test>
ColourSum sum_colours(ConstYuvPlanes picture, RoiRect box, Test test) {
    ColourSum sum;
    for_each_in_box(picture.y, box, [&](int x, int y) {
        if (test(x, y)) {
            sum.add(colour_at(picture, x, y));
        }
    });
    return sum;
}

}  // namespace cvdmft::blur
