#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Redraws the mask with smooth sides: quintics for the upper two thirds of its rows, and for the lowest third the
// parabolas of the rows above the bottom of `head`. A third whose fit has too few rows keeps its edges.
void fit_head_curve(Plane mask, MaskBox head, Scratch& scratch);

}  // namespace cvdmft::blur
