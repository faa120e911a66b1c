// Walks over the pixels of a box or a disc.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Steps along a row.
inline constexpr int kLeftwards = -1;
inline constexpr int kRightwards = 1;

// Sets the part of `box` that lies on the mask.
inline void fill_box(Plane mask, RoiRect box) {
    for_each_in_box(mask, box, [mask](int x, int y) { mask.at(x, y) = kForeground; });
}

// How many positions of `window` pass test(x, y). One that is off the plane counts as the nearest pixel again.
template <typename Test>
int count_in_window(ConstPlane plane, RoiRect window, Test test) {
    int count = 0;
    for (int y = window.top; y <= window.bottom; ++y) {
        for (int x = window.left; x <= window.right; ++x) {
            count += test(std::clamp(x, 0, plane.width - 1), std::clamp(y, 0, plane.height - 1));
        }
    }
    return count;
}

// The disc about the centre of a box whose diameter is the box's longer side.
struct HeadDisc {
    static constexpr int kUnitScale = 64;

    // `scale` / 64 scales the squared radius.
    explicit HeadDisc(RoiRect box, int scale = kUnitScale)
        : centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2},
          radius_squared(std::max(square(box.right - box.left), square(box.bottom - box.top)) / 4 * scale /
                         kUnitScale) {}

    static constexpr int square(int value) { return value * value; }

    int distance_squared(int x, int y) const { return square(x - centre.x) + square(y - centre.y); }
    bool contains(int x, int y) const { return distance_squared(x, y) < radius_squared; }

    // The squared distance of a pixel inside the disc, on a scale where the rim is at `steps`.
    int relative_distance(int x, int y, int steps) const { return steps * distance_squared(x, y) / radius_squared; }

    Position centre;
    int radius_squared;
};

// `for_each_in_box` for the pixels inside `disc`.
template <typename T, typename Visit>
void for_each_in_disc(PlaneView<T> plane, RoiRect box, HeadDisc disc, Visit visit) {
    for_each_in_box(plane, box, [&](int x, int y) {
        if (disc.contains(x, y)) {
            visit(x, y);
        }
    });
}

}  // namespace cvdmft::blur
