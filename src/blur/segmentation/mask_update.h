// Row-by-row correction of a head mask from the skin and hair probability maps.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Finds the head's left and right edge in each row around `roi`, fills the mask between them where the maps are
// confident and clears it outside them where they are weak. Rows with implausible edges are left alone.
// `side` (-1, 0, +1) widens the search to the left or the right.
void fg_mask_update(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch);

// The same for the reference mask: it trusts weaker probabilities and accepts rows however narrow.
void fg_mask_update_prev(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch);

// Every non-zero pixel that touches a 255 becomes 255.
void hysteresis_step3x3(Plane plane, Scratch& scratch);

}  // namespace cvdmft::blur
