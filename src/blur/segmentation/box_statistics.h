// Sums over the part of a box that lies on a plane.
#pragma once

#include "blur/imaging/types.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {

// Adds up `term(x, y)`, which should capture its planes by value.
template <typename Term>
int sum_in_box(ConstPlane plane, RoiRect box, Term term) {
    return Vectorized([area = clip_to_plane(box, plane), term] {
        int sum = 0;
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                sum += term(x, y);
            }
        }
        return sum;
    });
}

// Counts only the pixels that are exactly 255.
inline int count_foreground(ConstPlane mask, RoiRect box) {
    return sum_in_box(mask, box, [mask](int x, int y) { return mask.at(x, y) == kForeground; });
}

// Truncated; 0 for a box without pixels.
inline int mean_in_box(ConstPlane plane, RoiRect box) {
    const RoiRect area = clip_to_plane(box, plane);
    if (is_empty(area)) {
        return 0;
    }
    const int count = (area.bottom - area.top + 1) * (area.right - area.left + 1);
    return sum_in_box(plane, area, [plane](int x, int y) { return plane.at(x, y); }) / count;
}

}  // namespace cvdmft::blur
