// The head box that an IR frame leaves for the colour frames after it.
#pragma once

#include "blur/imaging/integral_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Moves `head_box` to `prev_head_box`, grows it to take in the hair, raises `face_flag` and copies the mask.
// Without a head box it only clears `prev_head_box`.
void find_head_fg(ConstPlane mask, Plane mask_copy, RoiRect& head_box, RoiRect& prev_head_box, int& face_flag,
                  Scratch& scratch);

// The set fraction of `box`, from the integral image of a 0/255 mask.
double box_coverage(ConstIntegral sums, RoiRect box);

// A face box with room for the hair above it and half its width on the other sides, within `plane`.
RoiRect grow_head_box(RoiRect box, ConstPlane plane);

}  // namespace cvdmft::blur
