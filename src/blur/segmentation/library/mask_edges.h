// Routines that move or smooth the edges of a mask.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// `enlarged` already holds the mask at four times its size; these redraw its left and right edges as slopes in place of
// stairs. The first slants each edge towards the one in the next row, the second towards the first one below it that
// lies in another column.
void mask_edge_upsample4(ConstPlane mask, Plane enlarged);
void mask_edge_upsample4_chain(ConstPlane mask, Plane enlarged, Scratch& scratch);

// Only pixels of exactly 0 and 255 take part; the others are copied.
void dilate_square(ConstPlane source, Plane destination, int radius, Scratch& scratch);
void erode_square(ConstPlane source, Plane destination, int radius, Scratch& scratch);

}  // namespace cvdmft::blur
