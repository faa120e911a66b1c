#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Joins `source` into `mask` around and below the face, and leaves one solid span in each of those rows. Clears
// `source` if the face is too small to trust. False without a face, or if the spans are too wide for a head.
bool face_box_mask(RoiRect face, Plane mask, Plane source);

}  // namespace cvdmft::blur
