#pragma once

#include <cstdint>

#include "device/transform_state.h"
#include "framepath/frame_source.h"
#include "imaging/resize.h"

namespace cvdmft {

// Learns the restart interval of the camera's MJPEG frames after each type change, so that the frames which the
// transform encodes in their place look alike to the client's decoder. One for each pin, under the pin's lock.
class RestartMarkers {
public:
    explicit RestartMarkers(JpegMarkerState& device) : m_device(device) {}

    void Forget() { m_learnt = JpegMarkerState::kNotLearnt; }
    // For every frame. The request stands until a frame has been learnt from.
    void ForgetIfRequested(FrameSource source);
    // Looks at a frame as the camera sent it, if it passes as MJPEG and nothing has been learnt yet.
    HRESULT ResaveJpegRestartMarker(IMFSample& sample, FrameFormat input, FrameFormat output);

    ConvertOptions OptionsFor(FrameSource source) const;
    void Trace(const char* function) const;

private:
    bool CheckJpegRestartMarker(ConstBytes jpeg);

    JpegMarkerState& m_device;
    uint32_t m_learnt = JpegMarkerState::kNotLearnt;
};

}  // namespace cvdmft
