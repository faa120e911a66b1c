#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Trims a head-and-shoulders mask to an ellipse around its centroid, whose half axes are those of `box` times the
// factors. A cut edge follows the mask's edge from row to row while that moves by less than `tolerance` pixels.
void head_ellipse_mask(Plane mask, MaskBox box, float tolerance, float width_factor, float height_factor);

}  // namespace cvdmft::blur
