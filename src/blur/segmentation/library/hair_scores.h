// Other scores for `roi_enhance_head`. Each marks pixels of the circle of `head`.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Mark hair of any colour. The first marks 255 over whatever the mask holds; the second marks the unset pixels
// with `level` / `full_level` of 254, and none if `full_level` is 0.
void roi_enhance_head_chroma(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head);
void roi_enhance_head_level(ConstPlane ir, ConstYuvPlanes picture, Plane mask, RoiRect head, int gain, int level,
                            int full_level);

// Set the pixels that are dark in IR and in luma. Dark is measured against: the full range (plain), the brightest
// unset pixel (norm), the brightest pixel of each plane (pmax), or the luma's range in the circle (range).
void roi_enhance_head_plain(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head);
void roi_enhance_head_norm(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head);
void roi_enhance_head_pmax(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head);
void roi_enhance_head_range(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head);

// `roi_enhance_head_norm` on the darkest luma of each 3x3 neighbourhood.
void roi_enhance_head_min3(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect head, Scratch& scratch);

// Marks skin and highlights with 254, the nearer to the centre the higher `gain` is.
void roi_enhance_skin(ConstYuvPlanes picture, Plane mask, RoiRect head, int gain);

}  // namespace cvdmft::blur
