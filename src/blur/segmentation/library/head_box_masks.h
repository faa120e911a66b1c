// Masks of a head box from simple statistics. All are clipped to the plane.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Marks with 254 what is black in IR and not much brighter than the box's mean.
void roi_dark_mask(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect box);

// Rewrite the box: 255 in its circle where a pixel differs by `level` from the other plane, or from the mean of
// its 3x3 neighbourhood.
void roi_diff_mask(ConstPlane a, ConstPlane b, Plane mask, RoiRect box, int level);
void roi_local_contrast_mask(ConstPlane source, Plane mask, RoiRect box, int level);

// Closes the gaps shorter than `span` / 8 in each column, leaving out the box's first and last 20 rows.
void close_vertical_gaps(Plane mask, RoiRect box, int span);

// Rewrites the box: 255 where a pixel is within a standard deviation of the mean of a patch near its centre.
void roi_patch_stats_mask(ConstPlane source, Plane mask, RoiRect box);

}  // namespace cvdmft::blur
