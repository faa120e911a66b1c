// Relatives of `head_ellipse_mask` that work down from the centre of the box, and only down.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

void head_ellipse_mask_boxed(Plane mask, MaskBox box, float tolerance, float width_factor, float height_factor);

// For a turned head: the ellipse is wider on the right for a positive `direction`, on the left for a negative one.
void head_ellipse_mask_turned(Plane mask, MaskBox box, int direction, float tolerance, float width_factor,
                              float height_factor);

// Cuts at `fraction` (0 to 1) of the way from the ellipse to the box's left edge, and on the right to the edge of
// the last row that needed no cut.
void head_ellipse_blend_trim(Plane mask, MaskBox box, float fraction);

}  // namespace cvdmft::blur
