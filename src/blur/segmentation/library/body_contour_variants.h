// Other ways for `find_head_contour` to restore the body in the IR difference. All are clipped to the plane.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Also takes `offset` off the difference.
void find_head_contour_2(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, int threshold, int gain,
                         RoiRect head, ConstPlane offset, Scratch& scratch);

// Finds the body by the IR luma alone, with fixed levels; there it replaces `ir_diff` and sets the mask.
void find_head_contour_fixed(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, Plane mask,
                             RoiRect head, Scratch& scratch);

// Raise `ir_diff` in a fixed silhouette of head and sloping shoulders. The first has a fixed gain and sets the
// mask where the difference reaches `threshold` - 10; the last works only where the mask is above 200.
void head_column_diff(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, Plane mask, int threshold, RoiRect head);
void head_column_diff_2(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, RoiRect head, int gain);
void head_column_diff_masked(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, ConstPlane mask, RoiRect head,
                             int gain);

}  // namespace cvdmft::blur
