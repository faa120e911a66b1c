// Marks and blends within the disc of a head box (`HeadDisc`). All are clipped to the plane.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/head_colours.h"

namespace cvdmft::blur {

// `head_skin_fill` with a fixed ramp, except where `exclusion` is 200 or more.
void head_skin_fill_fixed(Plane mask, ConstYuvPlanes picture, RoiRect head, int scale, RoiRect prev_head,
                          ConstPlane exclusion, Scratch& scratch);

// Raise `out` to a * gain_a / 16 - b * gain_b / 256 above the box's bottom row; the second only on skin.
void head_disc_raise(ConstPlane a, ConstPlane b, Plane out, RoiRect box, int gain_b, int gain_a, int scale);
void head_disc_skin_raise(ConstPlane a, ConstPlane b, Plane out, ConstPlane u, ConstPlane v, RoiRect box, int gain_b,
                          int gain_a, int scale);

// Mark warm skin with 254: in the rows of the box above its bottom one, or in the `skin_window` of `prev_head`.
void head_disc_skin_mark(Plane out, ConstPlane u, ConstPlane v, RoiRect box, int scale);
void head_disc_skin_mark_window(Plane out, ConstPlane u, ConstPlane v, RoiRect box, int scale, RoiRect prev_head);

// Set the pixels, the rim included, where a - b or a alone reaches `threshold` - 20.
void head_disc_threshold(ConstPlane a, ConstPlane b, Plane out, int threshold, RoiRect box);
void head_disc_threshold_1(ConstPlane a, Plane out, int threshold, RoiRect box);
void head_disc_threshold_uv(ConstPlane a, ConstPlane u, ConstPlane v, Plane out, int threshold, ChromaRange chroma,
                            RoiRect box);

// 100000 b / (a + 1)^2 where that is below 255; 0 in the rest of the box.
void head_disc_ratio(ConstPlane a, ConstPlane b, Plane out, RoiRect box);

// Blend the mask into its history and raise it to the result. The inner part remembers longer and gets a boost;
// outside the region the history is cleared.
void mask_history_blend_box(Plane mask, Plane history, int flag, int inner_left, int inner_right, RoiRect box);
void mask_history_blend_disc(Plane mask, Plane history, RoiRect centre_box, RoiRect radius_box);

}  // namespace cvdmft::blur
