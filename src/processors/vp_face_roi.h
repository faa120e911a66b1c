#pragma once

#include "processors/video_processor.h"
#include "util/face_box.h"

namespace cvdmft {

// Draws the face that steers the exposure.
class VP_FaceROI : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_FaceROI";

    bool UpdateROICoordinate(const FaceBox* face);
};

}  // namespace cvdmft
