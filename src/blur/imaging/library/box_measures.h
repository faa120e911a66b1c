// Measures of the pixels in a box. Only the part of a box that lies on the plane counts.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

inline constexpr int kNoMean = -1;

// Truncated means; kNoMean without a box or without a pixel that qualifies. Of `guard` only its presence matters.
int box_mean_value(ConstPlane plane, RoiRect box);
int mean_luma_skin(ConstYuvPlanes picture, RoiRect box, RoiRect guard);
int mean_luma_nonskin(ConstYuvPlanes picture, RoiRect box, RoiRect guard);

// Whether more than `percent` of the pixels in the given columns, from `first_row` down, are above 200.
bool bright_fraction_test(ConstPlane plane, int first_row, int left, int right, int percent);

// Eight times each pixel's distance from the mean colour of the box, which is first extended upwards by a quarter of
// its width. Without a box, or with an empty one, `output` is left as it is.
void region_colour_distance(ConstYuvPlanes picture, Plane output, RoiRect box);

}  // namespace cvdmft::blur
