#include "processors/vp_ptz.h"

#include "util/trace.h"

namespace cvdmft {
namespace {

ZoomAxis AxisOf(const PropertyChange& change) {
    return {static_cast<int>(change.value), static_cast<int>(change.range.maximum - change.range.minimum)};
}

}  // namespace

void VP_PTZ::OnPropertyChange(const PropertyChange& change) {
    const ScopedLock lock(m_lock);
    if (change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_ZOOM)) {
        m_view.percent = static_cast<int>(change.value);
        m_bEnableProcess = !change.IsDefault();
    } else if (change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_PAN)) {
        m_view.pan = AxisOf(change);
    } else if (change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_TILT)) {
        m_view.tilt = AxisOf(change);
    }
}

HRESULT VP_PTZ::Process(BufferLock& frame, FrameSize size) {
    DbgPrintAt("Video Processor IPP PTZ\n\n");
    const ZoomView view = View();
    return !view.Magnifies() || ZoomYUY2(frame.Data(), m_work.Take(size), size, view) ? S_OK : E_FAIL;
}

HRESULT VP_PTZ::Process(Bytes frame, FrameSize size, Bytes scratch) {
    return ZoomYUY2(frame, scratch, size, View()) ? S_OK : E_FAIL;
}

ZoomView VP_PTZ::View() {
    const ScopedLock lock(m_lock);
    return m_view;
}

}  // namespace cvdmft
