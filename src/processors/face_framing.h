#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "processors/face_regions.h"

namespace cvdmft {

// Decides, frame by frame, which part of the picture to show so that everybody is in it. The view glides to a new
// place rather than jumps, and back to the whole frame when nobody has been seen for a while.
class FaceFraming {
public:
    // Empty to show the frame as it is. `now` is in milliseconds and may wrap. A new size starts afresh.
    std::optional<FramingRect> NextView(FrameSize size, std::span<const FaceBox> faces, uint32_t now);

private:
    struct Glide {
        FramingRect lastRevisedROI;  // Where it began.
        FramingRect curRevisedROI;   // Where it ends.
        FramingRect curROI;          // All zeros while the frame is shown as it is.
        int step = 0;
    };

    void Reset();
    void UpdateFaceROI(std::span<const FaceBox> faces, uint32_t now);
    void Follow(FramingRect region, uint32_t now);
    bool TurnBack();
    FramingRect GetCurROIRegion(int steps);

    FrameSize m_size;
    std::vector<FaceBox> m_faces;
    // As last reported, which m_faces follows with a delay. Each framing keeps its own, so that the faces of one
    // camera do not hold back a change of number in another's.
    size_t m_faceCount = 0;
    uint32_t m_faceNumChangedStamp = 0;
    FramingRect m_record;  // The region that the glide was started for.
    std::optional<uint32_t> m_lastFaceTime;
    Glide m_glide;
};

}  // namespace cvdmft
