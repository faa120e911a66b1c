// The picture effects that stand beside the blur.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Colour effects, in place. They treat the planes as YUY2 would: a pair of pixels has one U and one V.
void casting_effect(YuvPlanes picture);
void dark_effect(YuvPlanes picture);
void freeze_effect(YuvPlanes picture);
void old_effect(YuvPlanes picture);
void picture_effect(YuvPlanes picture);

// Five levels a channel, and black where the colour steps to the right and down add up to `threshold`.
void comic_effect(YuvPlanes picture, int threshold, Scratch& scratch);

// A pencil drawing of the luma, into another plane: edges and shadows dark on white.
void sketch_effect(ConstPlane source, Plane destination);

}  // namespace cvdmft::blur
