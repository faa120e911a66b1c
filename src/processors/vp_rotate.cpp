#include "processors/vp_rotate.h"

#include "imaging/geometry.h"
#include "util/trace.h"

namespace cvdmft {

void VP_Rotate::FixRotation(int quarterTurns) {
    m_quarterTurns = quarterTurns;
    m_bEnableProcess = true;
}

void VP_Rotate::OnPropertyChange(const PropertyChange& change) {
    if (change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_ROLL)) {
        m_quarterTurns = static_cast<int>(change.value);
        m_bEnableProcess = !change.IsDefault();
    }
}

HRESULT VP_Rotate::Process(BufferLock& frame, FrameSize size) {
    DbgPrintAt("Video Processor IPP Rotate\n\n");
    if (const int quarterTurns = m_quarterTurns % 4; quarterTurns != 0) {
        RotateYUY2(frame.Data(), m_work.Take(size), size, quarterTurns * 90);
    }
    return S_OK;
}

}  // namespace cvdmft
