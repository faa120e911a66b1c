// Pixel-by-pixel arithmetic. All planes of a call have one size, and an output may be one of the inputs.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// These lower `map` by `gain` / 256 of the brightness, and by a penalty that rises from 0 at a brightness of 235 to
// 255 at 255. The first has a gain of 8.
void highlight_suppress(ConstPlane map, ConstPlane brightness, Plane output);
void highlight_suppress_k(ConstPlane map, ConstPlane brightness, Plane output, int gain);
inline constexpr auto& highlight_suppress_k_2 = highlight_suppress_k;

// Only where `mask` is below 30.
void highlight_suppress_masked(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane mask, int gain);

// Takes `extra` off as well: everywhere, or where `mask` is at most 200.
void highlight_suppress_sub(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane extra, int gain);
void highlight_suppress_sub_masked(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane extra,
                                   ConstPlane mask, int gain);

// output = max(a - b / 8, 0)
void subtract_eighth(ConstPlane a, ConstPlane b, Plane output);

// a = min(a * b * c / 256, 255)
void product3_shift8(Plane a, ConstPlane b, ConstPlane c);

void product_u8(ConstPlane a, ConstPlane b, PlaneView<uint32_t> output);
void product_u32(PlaneView<const uint32_t> a, PlaneView<const uint32_t> b, PlaneView<uint32_t> output);

// Scales the distance from neutral by `gain` / 64. The result wraps around.
void chroma_gain(Plane plane, int gain);

// Small changes give way to the reference, middling ones are blended with it, and large ones replace it.
void temporal_blend_plane(Plane plane, Plane reference);

// Raises every row to a level that grows from 0 at the top towards 255 at the bottom.
void vertical_ramp_max(Plane mask);

// The number of pixels of 200 or more.
int count_bright(ConstPlane mask);

// Sets the pixels that reach the threshold, clears the others, and returns how many are set.
int threshold_count(ConstPlane plane, Plane output, int threshold);

}  // namespace cvdmft::blur
