// Cleans a mask around the face before its outline is taken. Only pixels of 255 count as set.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Fills short vertical gaps around the upper half of the face. Without a usable box it empties the list instead.
void close_column_gaps(point_list& list, Plane mask, RoiRect roi);

// Keeps of each row near the face the run through the face's centre column, two pixels longer at both ends.
void centre_run_mask(ConstPlane mask, Plane output, RoiRect roi);

// Keeps the regions that touch the centre of the face or the hair above it.
void grow_from_face_centre(ConstPlane mask, Plane output, RoiRect roi, Scratch& scratch);

}  // namespace cvdmft::blur
