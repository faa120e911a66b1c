// Corrections for the uneven light in an IR picture. All work in place.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Darkens the two bottom corners, where the desk reflects the emitter. The radii are 16 times a squared distance.
void darken_corners(Plane ir, int left_radius, int right_radius);

// How the emitter lights a flat wall, on the half grid. Built once for the process; any thread may call.
ConstPlane emitter_pattern();

// Takes away `percent` of the emitter's light on the background, whose strength is judged from the darkest pixel
// of the top row and the left column. The plane is of the half size.
void subtract_emitter(Plane ir, int percent);

// Lens shading: brightens towards the edges. At a `rate` of 32 the corners are doubled.
void ir_transfer_plane(Plane ir, int rate, Scratch& scratch);

}  // namespace cvdmft::blur
