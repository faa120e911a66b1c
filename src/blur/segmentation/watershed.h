#pragma once

#include "blur/imaging/marker_map.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"

namespace cvdmft::blur {

// Grows the labelled regions into the undecided pixels, smallest colour step first. Pixels where two regions meet
// and the one-pixel frame of the plane become boundary; pixels that no region reaches stay undecided.
void marker_watershed(ConstTripletPlane image, MarkerMap markers, Scratch& scratch);

}  // namespace cvdmft::blur
