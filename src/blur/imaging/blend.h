// Lays the sharp person over the processed picture. All planes of a call have one size, and the output may be
// the first picture.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// How far a change of mode has come. From 0 to 16, 32 or 64 the processed picture has its full weight.
struct BlendRamp {
    int start = 0;
    int end = 0;
};

inline constexpr int kFullFade = 32;

// Mixes one sample of the two pictures. All of it fits 16 bits, which doubles the pixels in a vector.
class Blender {
public:
    Blender(BlendRamp ramp, int fade, bool rounded);

    uint8_t operator()(uint8_t processed, uint8_t sharp, uint8_t mask) const {
        const auto ramped = std::min<uint16_t>(static_cast<uint16_t>((255 - mask) * m_ramp) >> kRampBits, 255);
        const uint16_t alpha = static_cast<uint16_t>(ramped * m_fade) / kFullFade;
        return static_cast<uint16_t>(sharp * (255 - alpha) + processed * alpha + m_rounding) >> 8;
    }

private:
    static constexpr int kRampBits = 6;

    uint16_t m_ramp;
    uint16_t m_fade;
    uint16_t m_rounding;
};

inline constexpr auto kSharpIfForeground = [](uint8_t processed, uint8_t sharp, uint8_t mask) {
    return mask == kForeground ? sharp : processed;
};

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
