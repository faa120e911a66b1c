#pragma once

#include "processors/face_framing.h"
#include "processors/stream_services.h"
#include "processors/video_processor.h"
#include "processors/work_frame.h"

namespace cvdmft {

// Zooms the picture to the people in it.
class VP_FaceTracking : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_FaceTracking";

    VP_FaceTracking(const GUID& set, ULONG id, IStreamServices& transform);

    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    void TraceSampleProcess() const override;

    FaceState& m_detected;
    std::vector<FaceBox> m_faces;  // This frame's copy of the detected faces: none if found at another size.
    FaceFraming m_framing;
    FrameSize m_size;
    WorkFrame m_work;
};

}  // namespace cvdmft
