// Marks hair, which the IR emitter barely lights, in the head mask. `head` is the grown head box and `face` the
// box that it was grown from.
#pragma once

#include <cstdint>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The softer mark of pixels that only look like hair.
inline constexpr uint8_t kLikelyHair = 254;

// The mean of the pixels of `box` outside `inner`; -1 if either box is absent or there are no such pixels.
int mean_brightness(ConstPlane plane, RoiRect box, RoiRect inner);

// Marks the unset pixels of the head's circle that are grey, and dark both in the picture and in IR. A higher
// `gain` marks fewer.
void roi_enhance_head(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head, int gain);

// Fills each column of the face from the hair line, the topmost 255 of `hair` in the head box, down to the face.
void roi_hair_edge(Plane mask, ConstPlane hair, RoiRect head, RoiRect face);

// Fills each row of the head between the strongest edges that dark grey pixels join to the column midway between
// `centre_lo` and `centre_hi`.
void roi_enhance_hair(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, int centre_lo, int centre_hi,
                      int dark_level);

}  // namespace cvdmft::blur
