// Smooths the sides of a head mask with polynomials.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/mask_outline.h"

namespace cvdmft::blur {

// One `edge` of the outline in three equal bands: a quintic through each of the upper two, and in the lowest the
// parabola through the rows above `head_bottom`. Up to two rows at the bottom belong to no band and are left out.
// A band whose fit has fewer than two rows to go by keeps its edge.
std::span<const int32_t> smooth_edge(const MaskOutline& outline, std::span<const int32_t> edge, int head_bottom,
                                     ScratchScope& scope);

// Redraws the mask between its two smoothed edges.
void fit_head_curve(Plane mask, MaskBox head, Scratch& scratch);

}  // namespace cvdmft::blur
