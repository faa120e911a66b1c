// Other rules for `fg_mask_update`. "Probability" is the larger of the skin and the hair map.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Take the largest jump of the probability on each side as the edge. The first writes the probability, halved
// outside the edges; the second sets the likely pixels inside and clears the unlikely ones outside.
void fg_mask_update_jump(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch);
void fg_mask_update_jump_2(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch);

// Write the classes into the mask. The first keeps the mask where the probability is just too low for a class.
void fg_mask_classes(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch);
void fg_mask_update_copy(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch);

// Accept every row that has both edges, and leave the others alone.
void fg_mask_update_nocheck(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch);
void fg_mask_update_side(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch);

// The hair map fades with the distance from the face. The second writes whichever map wins, unfaded. Both leave
// the mask alone for a face narrower than 8 columns.
void fg_mask_update_weighted(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch);
void fg_mask_update_weighted_2(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side);

}  // namespace cvdmft::blur
