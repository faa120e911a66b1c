#pragma once

#include <optional>
#include <vector>

#include "imaging/frame.h"

namespace cvdmft {

// A crossed-out camera on a dark ground, as a baseline 4:2:2 JFIF file with restart markers.
struct PrivacyImage {
    FrameSize size;
    std::vector<uint8_t> jpeg;
};

// Each draws the image of that size, if its set has one: keep the result. The first set restarts every 40 blocks
// of pixels; the second restarts at every row of them, and stops at 1280x720.
std::optional<PrivacyImage> GetPrivacyJpeg(FrameSize size);
std::optional<PrivacyImage> GetPrivacyJpeg2(FrameSize size);

}  // namespace cvdmft
