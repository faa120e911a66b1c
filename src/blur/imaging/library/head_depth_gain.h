// Depth gains that treat the head apart from the rest.
#pragma once

#include <cstdint>

#include "blur/imaging/depth_map.h"

namespace cvdmft::blur {

inline constexpr auto& depth_gain_apply_2 = depth_gain_apply;

// `depth_gain_apply` with `inner_gain` where `box` meets the circle across its longer side.
void depth_gain_circle(Plane depth, ConstPlane reference, int divisor, int outer_gain, RoiRect box, int inner_gain);

// The gain passes from inner to outer over the last `ramp` of the squared radius.
void depth_gain_circle_soft(Plane depth, ConstPlane reference, int divisor, int outer_gain, RoiRect box, int inner_gain,
                            int ramp);

// Clears those pixels of the box's four sides that lie on the plane.
void zero_box_outline16(PlaneView<uint16_t> plane, RoiRect box);

}  // namespace cvdmft::blur
