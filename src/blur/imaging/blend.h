// Lays the sharp person over the processed picture. All planes of a call have one size, and the output may be
// the first picture.
#pragma once

#include "blur/imaging/packed_image.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// How far a change of mode has come. From 0 to 16, 32 or 64 the processed picture has its full weight.
struct BlendRamp {
    int start = 0;
    int end = 0;
};

inline constexpr int kFullFade = 32;

// A mask of 0 gives `processed` and one of 255 `sharp`.
void blend_fg_bg(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output, BlendRamp ramp);

// The same without rounding, and with `processed` faded in by `fade` / kFullFade.
void blend_fg_bg_2(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output, BlendRamp ramp,
                   int fade);

// Copies `blended`, but takes the camera's own luma where both the mask and its 4x4 block in `quarter_mask`
// (`downsample4` of the mask) are 255. Planes that `output` shares with `blended` cost no copy.
void blend_to_output(ConstYuvPlanes blended, ConstPlane input_luma, ConstPlane mask, ConstPlane quarter_mask,
                     YuvPlanes output);

// The green screen: pulls each pixel toward light green, fully where `alpha` is 0. Needs no BGR buffer.
void green_key_composite(Yuy2Frame frame, ConstPlane alpha);

}  // namespace cvdmft::blur
