// Relatives of `draw_curve`.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Without stretch, and an empty list leaves the mask as it is.
void draw_curve_filled(const point_list& list, Plane mask, Scratch& scratch);

// These two add to the mask and clear nothing.
void fill_curve_into(const point_list& list, Plane mask, Scratch& scratch);
void fill_curve_stretch_into(const point_list& list, Plane mask, int stretch, Scratch& scratch);

// Redraws each row that has pixels above 200 as their stretched span.
void stretch_mask_rows(Plane mask, int stretch, Scratch& scratch);

// Lists the points in a debug file and draws the line into the picture, as 255 in Y and 0 in U and V.
void dump_curve(const point_list& list, YuvPlanes picture);

}  // namespace cvdmft::blur
