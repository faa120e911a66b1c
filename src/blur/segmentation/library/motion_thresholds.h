// Other ways from a difference plane to a 0/255 mask. The destination may be the source.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Returns the mean of the values that reach the threshold, or 0 if none does.
int threshold_mean(ConstPlane source, Plane destination, int threshold);

// The threshold of each pixel is the mean of its surroundings plus `offset`.
void threshold_local(ConstPlane source, Plane destination, int offset, Scratch& scratch);

}  // namespace cvdmft::blur
