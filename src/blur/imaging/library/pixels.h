// Pixel-by-pixel access for the routines that need not be fast.
#pragma once

#include <cstdlib>

#include "blur/imaging/colour.h"
#include "blur/imaging/colour_sum.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

constexpr RoiRect box_including(RoiRect box, int x, int y) {
    return {std::min(box.top, y), std::max(box.bottom, y), std::min(box.left, x), std::max(box.right, x)};
}

template <typename T, typename Visit>
void for_each_pixel(PlaneView<T> plane, Visit visit) {
    for_each_in_box(plane, whole_plane(plane), visit);
}

template <typename T, typename Test>
int count_pixels(PlaneView<T> plane, RoiRect box, Test test) {
    int count = 0;
    for_each_in_box(plane, box, [&](int x, int y) { count += test(x, y) ? 1 : 0; });
    return count;
}

inline constexpr auto any_pixel = [](int, int) { return true; };

inline void set_colour(YuvPlanes picture, int x, int y, Yuv colour) {
    picture.y.at(x, y) = clamp_to_byte(colour.y);
    picture.u.at(x, y) = clamp_to_byte(colour.u);
    picture.v.at(x, y) = clamp_to_byte(colour.v);
}

inline Yuv abs_difference(Yuv a, Yuv b) {
    return {std::abs(a.y - b.y), std::abs(a.u - b.u), std::abs(a.v - b.v)};
}

// The sum of the absolute differences, with those of the chroma counting `chroma_weight` times.
inline int colour_distance(Yuv a, Yuv b, int chroma_weight = 1) {
    const Yuv difference = abs_difference(a, b);
    return difference.y + chroma_weight * (difference.u + difference.v);
}

// Whether every channel differs by less than its limit.
inline bool differs_less(Yuv a, Yuv b, Yuv limits) {
    const Yuv difference = abs_difference(a, b);
    return difference.y < limits.y && difference.u < limits.u && difference.v < limits.v;
}

}  // namespace cvdmft::blur
