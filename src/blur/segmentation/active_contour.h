// Pulls an outline onto the edges of the picture by dynamic programming.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Each iteration moves every point but the two ends by at most one pixel, towards a large sum of the two edge
// planes and short steps between neighbours. The list is emptied when it cannot be brought onto the planes.
void smooth_curve(ConstPlane edges_a, ConstPlane edges_b, point_list& list, int max_iterations, Scratch& scratch);

}  // namespace cvdmft::blur
