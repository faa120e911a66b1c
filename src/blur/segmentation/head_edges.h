// Where the picture has edges inside the head box.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// `head` widened on both sides by a quarter of the previous box's width, within a plane of `width` columns.
[[nodiscard]] RoiRect widen_head_box(RoiRect head, RoiRect prev_head, int width);

// An eighth of the horizontal or vertical Sobel response of R + G + B inside `box`; 0 outside it.
void rgb_sobel_x(ConstYuvPlanes picture, Plane edges, RoiRect box, Scratch& scratch);
void rgb_sobel_y(ConstYuvPlanes picture, Plane edges, RoiRect box, Scratch& scratch);

// Eight times the step from the left neighbour, saturated, into another plane. Column 0 is not written.
void horizontal_gradient_x8(ConstPlane input, Plane output);

// 255 where both maps exceed `threshold`, else 0.
void edge_and_mask(ConstPlane edges_a, ConstPlane edges_b, Plane mask, int threshold);

}  // namespace cvdmft::blur
