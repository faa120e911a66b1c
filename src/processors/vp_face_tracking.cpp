#include "processors/vp_face_tracking.h"

#include "util/trace.h"

namespace cvdmft {

VP_FaceTracking::VP_FaceTracking(const GUID& set, ULONG id, IStreamServices& transform)
    : CBaseVideoProcessor(set, id, {kName, kLastPriority}), m_detected(transform.State().face) {
    m_bEnableProcess = true;
}

HRESULT VP_FaceTracking::Process(BufferLock& frame, FrameSize size) {
    DbgPrintAt("m_width: %d, m_height: %d, width: %d, height: %d\n\n", m_size.width, m_size.height, size.width,
               size.height);
    if (!HoldsYuy2(frame.Data(), size)) {
        return S_OK;
    }
    m_size = size;
    if (m_work.GrowsFor(size)) {
        DbgPrintAt("allocate work buffer width : %d, height : %d\n\n", size.width, size.height);
    }
    const Bytes work = m_work.TakeSilently(size);

    m_detected.CopyFacesTo(m_faces, size);
    if (const std::optional<FramingRect> view = m_framing.NextView(size, m_faces, GetTickCount())) {
        ResizeROIImage(frame.Data(), work, size, *view);
    }
    return S_OK;
}

void VP_FaceTracking::TraceSampleProcess() const {
    DbgPrintAs("VP_FaceTracking::Process", "VP_FaceTracking Sample Process\n\n");
}

}  // namespace cvdmft
