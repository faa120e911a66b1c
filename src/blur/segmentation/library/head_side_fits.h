// Relatives of `fit_head_curve`. They do nothing for a box whose top is negative, and leave a side as it is when
// too few rows above the bottom of the box show its edge.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Redraws the mask from its smoothed left edge to that edge's mirror image in the head's axis.
void fit_head_curve_sym(Plane mask, MaskBox head, Scratch& scratch);

// Makes each side a parabola, filled up to the centre of the box.
void fit_head_sides_quad(Plane mask, MaskBox head);

// Makes each row one span, cut back where it sticks out clearly beyond the parabola of its side.
void clip_head_sides_quad(Plane mask, MaskBox head);

}  // namespace cvdmft::blur
