#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/flood_fill.h"

namespace cvdmft::blur {

// Keeps only the largest 4-connected blob of 255s in each half of the columns `left`..`right`, among those that
// start above `last_row`. A negative `left` or `last_row` leaves the mask as it is.
void label_largest_blobs(Plane mask, int left, int right, int last_row, Scratch& scratch);

// Gives `label` to the unlabelled 255s that `seed` is joined to, going no lower than `last_row` and not across
// the column `middle`. Returns their number.
int flood_blob_left(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed, int middle,
                    int last_row);
int flood_blob_right(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed, int middle,
                     int last_row);

}  // namespace cvdmft::blur
