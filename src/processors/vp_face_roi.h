#pragma once

#include "processors/stream_services.h"
#include "processors/video_processor.h"
#include "util/face_box.h"

namespace cvdmft {

// Outlines the face that steers the exposure, while the registry value "ShowFaceROI" asks for it.
class VP_FaceROI : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_FaceROI";

    VP_FaceROI(const GUID& set, ULONG id, IStreamServices& transform)
        : CBaseVideoProcessor(set, id, {kName, kOverlayPriority}), m_state(transform.State()) {}

    // For the coming frame.
    bool UpdateROICoordinate(const FaceBox* face);

    void OnPropertyChange(const PropertyChange& change) override;
    void ChangeMediaType(IMFMediaType* outputType) override;
    bool GetEnableProcess() override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;
    HRESULT Process(Bytes frame, FrameSize size, Bytes scratch) override;

private:
    void TraceSampleProcess() const override;

    const TransformState& m_state;
    FaceBox m_face;
};

}  // namespace cvdmft
