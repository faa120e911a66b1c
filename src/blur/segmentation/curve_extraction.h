// From a head-and-shoulders mask to its outline.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Samples up to 20 points of each side and 10 of the top. The list is left empty when the mask has too little
// around `roi`; without a box, or with one too narrow for a head, the mask is cleared as well.
void extract_curve_points(point_list& list, Plane mask, RoiRect roi, Scratch& scratch);

inline void extract_curve_points_2(point_list& list, Plane mask, RoiRect roi, Scratch& scratch) {
    extract_curve_points(list, mask, roi, scratch);
}

}  // namespace cvdmft::blur
