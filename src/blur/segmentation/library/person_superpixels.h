// Selecting the superpixels of a person from a face box. Only the first 576 records, a grid of 32 x 18, are flagged.
#pragma once

#include "blur/segmentation/library/superpixels.h"

namespace cvdmft::blur {

// The skin, the hair above it and the body below it. Nothing happens unless the box's sides are 20 or more apart.
void person_superpixels(ConstYuvPlanes picture, Superpixels superpixels, RoiRect face, Scratch& scratch);

// Only the skin, and what was selected at the same place in `previous` unless its first label is kNoSuperpixel.
// Draws the selection, the search region and the face into the picture.
void face_superpixels_tracked(YuvPlanes picture, Superpixels superpixels, Superpixels previous, RoiRect face,
                              Scratch& scratch);

}  // namespace cvdmft::blur
