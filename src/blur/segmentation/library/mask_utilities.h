// Small tools for masks, planes and lists.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/template_match.h"

namespace cvdmft::blur {

// Returns the box's bottom.
int template_set_box(TemplateRec& record, MaskBox box);

// The sum over the box on the plane, without its last column and row; -1 for no box.
int roi_pixel_sum(ConstPlane plane, MaskBox box);

PlaneBuffer<uint8_t> dilate_copy(ConstPlane source, int iterations, Scratch& scratch);

void swap_matrix_rows(std::span<std::array<double, 6>> matrix, int row_a, int row_b);

// Fills the quarters of `destination` in reading order; a plane without data leaves its quarter black.
void tile_planes_2x2(const std::array<ConstPlane, 4>& planes, Plane destination);

// Scales by `gain` / 256 and adds a steep ramp from 235 upwards.
void lift_highlights(Plane plane, int gain);

// Clears the mask's unsupported pixels in the outer `ratio` of the depth of mask and support together. While
// `counter` * `ratio` is at least 1 it only counts down.
void trim_mask_edge(Plane mask, ConstPlane support, int& counter, float ratio, Scratch& scratch);

}  // namespace cvdmft::blur
