// Relatives of `mask_box_blur_1` and `mask_box_blur_2`; they take the same tables.
#pragma once

#include "blur/imaging/integral_image.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/scratch.h"

namespace cvdmft::blur {

// On every fourth pixel; the gaps are filled only where the mask is below 255, and not past the last sample.
void mask_box_blur_3(Plane plane, ConstPlane mask, ConstIntegral sums, double radius);
void mask_box_blur_3_weighted(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums,
                              double radius);

// Samples above 180 go through `highlights`.
void mask_box_blur_1_lut(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, const Lut& highlights);

// The mask goes through `mask_curve` before it scales the radius.
void mask_box_blur_1_maplut(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, const Lut& mask_curve);

// The samples are smoothed 1-2-1 before the gaps are filled: down the columns, or along the first and last row.
void mask_box_blur_1_smooth(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, Scratch& scratch);
void mask_box_blur_2_smooth(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums,
                            double radius, Scratch& scratch);

void fill_plane_128(Plane chroma);

}  // namespace cvdmft::blur
