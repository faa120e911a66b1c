// The operations of an output pin that neither the transform nor the road uses.
#include "framepath/frame_road.h"
#include "pins/out_pin.h"
#include "util/trace.h"

namespace cvdmft {

bool COutPin::AllocBuffer() {
    const ScopedLock lock(m_lock);
    const auto size = FrameSizeOf(m_currentType.Get());
    if (m_buffersAllocated || !size) {
        return false;
    }
    const TraceScope trace("COutPin::AllocBuffer");
    m_road->Work().Reserve(*size);
    m_buffersAllocated = true;
    return true;
}

bool COutPin::IsPrivacyOn() {
    OwnRequest<KSPROPERTY_CAMERACONTROL_S> request(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_PRIVACY,
                                                   KSPROPERTY_TYPE_GET);
    m_services.ControllerProperty(request.View());
    return request.payload.Value == 1;
}

int COutPin::GetOutputFrameWidth() {
    return FrameSizeOf(CurrentType().Get()).value_or(FrameSize{}).width;
}

}  // namespace cvdmft
