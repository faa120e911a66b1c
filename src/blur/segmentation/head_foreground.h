// The head box that an IR frame leaves for the colour frames after it.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Moves `head_box` to `prev_head_box`, grows it to take in the hair, raises `face_flag` and copies the mask.
// Without a head box it only clears `prev_head_box`.
void find_head_fg(ConstPlane mask, Plane mask_copy, RoiRect& head_box, RoiRect& prev_head_box, int& face_flag,
                  Scratch& scratch);

}  // namespace cvdmft::blur
