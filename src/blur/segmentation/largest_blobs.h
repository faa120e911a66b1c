#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Keeps only the largest 4-connected blob of 255s in each half of the columns `left`..`right`, among those that
// start above `last_row`. A negative `left` or `last_row` leaves the mask as it is.
void label_largest_blobs(Plane mask, int left, int right, int last_row, Scratch& scratch);

}  // namespace cvdmft::blur
