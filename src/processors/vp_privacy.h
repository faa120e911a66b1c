#pragma once

#include "processors/video_processor.h"

namespace cvdmft {

// Replaces the frame by the privacy picture, in the pin's output type. S_OK promises that the sample holds the
// picture, with its length, and nothing of the camera's frame; on any other result the pin drops the frame.
class VP_Privacy : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Privacy";

    // With NewBuffer the frame is as the camera sent it. With InPlace the pin has swapped it for a blank buffer of
    // three bytes a pixel, all of them in use.
    enum class Mode { NewBuffer = 0, NewSample = 1, InPlace = 2 };

    // For the coming frame. `flags` are added to the conversion's.
    void SetMode(Mode mode, uint32_t flags);
};

}  // namespace cvdmft
