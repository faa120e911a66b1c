// Small corrections to the shape of a head mask. A pixel is set when it is not 0.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The bounds of the set pixels; a cleared box if there are none.
MaskBox mask_bbox(ConstPlane mask);

// The set pixels in the rows above the bottom of `box`; -1 for no box.
int count_mask_above(ConstPlane mask, MaskBox box);

// The set fraction of the ellipse in `box`, its axes scaled; -1 for no box, 0 for an ellipse without pixels.
float ellipse_coverage(ConstPlane mask, MaskBox box, float scale_x, float scale_y);

void fill_ellipse(Plane mask, MaskBox box, float scale_x, float scale_y);

// Redraws every row that has a set pixel as one span between the smoothed left and right outline.
void head_width_profile(Plane mask, Scratch& scratch);

// A centred mean over window / 2 entries to each side, fewer at the ends. `output` is as long as `input`.
void moving_average(std::span<const int32_t> input, std::span<int32_t> output, int window);

// Turns the outer `ramp_length` pixels of the mask into a ramp, where both maps are below their thresholds.
void fade_mask_edge(Plane mask, ConstPlane skin, ConstPlane hair, int ramp_length, int skin_threshold,
                    int hair_threshold, Scratch& scratch);

// Sets the pixels of `source` that one of the maps supports in `destination`.
void merge_masks(ConstPlane source, ConstPlane skin, ConstPlane hair, Plane destination);

// `destination` becomes the 0/255 form of `source`, moved right by `dx` and down by `dy`.
void shift_mask_copy(ConstPlane source, Plane destination, int dx, int dy);

}  // namespace cvdmft::blur
