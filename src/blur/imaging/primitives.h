// Whole-plane arithmetic. All planes of a call have one size.
#pragma once

#include <algorithm>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// plane = min(plane + other, 255)
void add_sat(Plane plane, ConstPlane other);

// plane = max(plane, other)
void max_planes(Plane plane, ConstPlane other);

// Truncated; 0 for an empty plane.
int mean_pixels(ConstPlane plane);

// A previous plane that holds only zeros is no history yet.
template <typename T>
bool is_all_zero(PlaneView<T> plane) {
    return std::ranges::all_of(plane, [](T value) { return value == 0; });
}

constexpr int amplify_difference(int difference) {
    return std::min(difference * 8, 255);
}

// Eight times the difference, saturated. Without history `output` is left as it is.
void abs_diff_x8(ConstPlane previous, ConstPlane current, Plane output);

// The same, but blind to a change of the whole picture's brightness.
void abs_diff_x8_norm(ConstPlane previous, ConstPlane current, Plane output);

// Scales by `gain` / 32, with the gain held to 0..32.
void mask_gain(Plane plane, int gain);

}  // namespace cvdmft::blur
