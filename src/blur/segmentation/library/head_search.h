// Other rules for `find_head_fg`. They trust the incoming or the previous head box only if the mask covers about
// `threshold` of it, and otherwise take a box from the top of the mask itself. All copy the mask.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct HeadState {
    RoiRect head_box;
    RoiRect prev_head_box;
    int face_flag = 0;
    // Not 0 once a box taken from the mask has been kept.
    int head_state_flag = 0;
};

// Treats a box taken from the mask as a face.
void find_head_fg_full(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch);

// Drop a box taken from the mask that is small or not roughly square, or when `count` is low. The first two are
// more lenient once they have kept one.
void find_head_fg_shape_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch);
void find_head_fg_count_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, int count,
                              Scratch& scratch);
void find_head_fg_size_check(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch);

// Grow a trusted box twice. The second prefers the better covered box, and neither traces nor touches the flags.
void find_head_fg_double_grow(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch);
void find_head_fg_silent(ConstPlane mask, Plane mask_copy, HeadState& state, double threshold, Scratch& scratch);

}  // namespace cvdmft::blur
