#pragma once

#include "imaging/geometry.h"
#include "processors/video_processor.h"
#include "processors/work_frame.h"

namespace cvdmft {

// Digital pan, tilt and zoom. Pan and tilt move the zoomed view, so without a zoom they do nothing.
class VP_PTZ : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_PTZ";

    VP_PTZ(const GUID& set, ULONG id) : CBaseVideoProcessor(set, id, {kName, kLastPriority, Takes::Sample}) {}

    void OnPropertyChange(const PropertyChange& change) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;
    HRESULT Process(Bytes frame, FrameSize size, Bytes scratch) override;

private:
    ZoomView View();

    CriticalSection m_lock;  // Guards m_view.
    ZoomView m_view;
    WorkFrame m_work;
};

}  // namespace cvdmft
