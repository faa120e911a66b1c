#pragma once

#include "framepath/face_steering.h"

namespace cvdmft {

// Lets the exposure follow the face without a thread: the caller, which comes with every YUY2 frame and is in the
// multithreaded apartment, waits for the detector on two frames of every 74.
class InlineFaceSearch {
public:
    // Setting `stopEvent` ends such a wait.
    InlineFaceSearch(IStreamServices& services, const ProcessorChain& chain, HANDLE stopEvent);

    void DetectFaceWithUWP(ConstBytes frame, FrameSize size);
    // The two below give S_FALSE for a frame that cannot be read.
    HRESULT DetectFaceWithUWP(IMFSample& sample, IMFMediaType* type);
    // Draws the region that the exposure follows.
    HRESULT DoDrawRedROI(IMFSample& sample, IMFMediaType* type) const;

private:
    // The region, if a new one was sent.
    std::optional<FaceBox> Follow(ConstBytes frame, FrameSize size);

    const TransformState& m_state;
    FaceSteering m_steering;
    uint32_t m_frameCounter = 0;
};

// In red; nothing unless the region lies inside the YUY2 frame.
void DrawROIRect(Bytes frame, FrameSize size, FaceBox region);

}  // namespace cvdmft
