#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Restores the body below `head` in `ir_diff`. In each row it finds the outermost edges of `gate` up to which
// ir - rgb_luma * gain / 256 averages at least `threshold` - 10, and raises `ir_diff` to that difference between them.
void find_head_contour(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, int threshold, int gain,
                       RoiRect head, Scratch& scratch);

}  // namespace cvdmft::blur
