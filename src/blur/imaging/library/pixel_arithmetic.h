// Further whole-plane arithmetic. All planes of a call have one size; without another output the first is rewritten.
#pragma once

#include <cstdint>

#include "blur/imaging/primitives.h"

namespace cvdmft::blur {

inline constexpr auto& max_planes_2 = max_planes;

// 255 where both are 255, else 0.
void and_masks(Plane mask, ConstPlane other);

// 255 where the mask is 255 and `gate` at least 10, else 0.
void mask_gate(Plane mask, ConstPlane gate);

void invert_plane(Plane plane);

// The product, with 255 as one.
void mul_planes(Plane plane, ConstPlane other);

// Not below 0.
void subtract_half(Plane plane, ConstPlane other);

// An eighth where `brightness` is below 40.
void attenuate_dark(Plane plane, ConstPlane brightness);

// Unchanged where `brightness` is twice its 3x3 mean, an eighth where it is below half of that, else halved.
void attenuate_by_local_mean(Plane plane, ConstPlane brightness);

// Clears the pixels above 200 where `mask` is 0; the second only where `brightness` is also below 50.
void clear_bright_unmasked(Plane plane, ConstPlane mask);
void clear_bright_unmasked_dark(Plane plane, ConstPlane mask, ConstPlane brightness);

void diff_to_i32(ConstPlane before, ConstPlane after, PlaneView<int32_t> change);

// Modulo 2^32.
void square_u8(ConstPlane source, PlaneView<uint32_t> destination);
void square_u32(PlaneView<const uint32_t> source, PlaneView<uint32_t> destination);
void subtract_u32(PlaneView<const uint32_t> a, PlaneView<const uint32_t> b, PlaneView<uint32_t> destination);

// The pixels that differ by more than 10.
int count_diff_pixels(ConstPlane a, ConstPlane b);

// The pixels above 200 in `bright` and below 25 in `dark`.
int count_bright_on_dark(ConstPlane bright, ConstPlane dark);

// The mean where the mask is not 0; NaN if it is 0 everywhere.
float masked_mean(ConstPlane mask, ConstPlane values);

void hist_equalize(ConstPlane source, Plane destination);

// A quarter of the Sobel magnitudes, raised up to eightfold in the dark. Outside the plane counts as black.
void sobel_gradients_norm(ConstPlane source, Plane horizontal, Plane vertical);

}  // namespace cvdmft::blur
