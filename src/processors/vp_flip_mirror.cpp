#include "processors/vp_flip_mirror.h"

#include "imaging/geometry.h"
#include "processors/custom_properties.h"

namespace cvdmft {

// Whichever of the four properties has changed, its value holds both bits as they are to be applied.
void VP_FlipMirror::OnPropertyChange(const PropertyChange& change) {
    if (change.Is(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_MIRROR) ||
        change.Is(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_FLIP) ||
        change.Is(PROPSETID_VIDCAP_VIDEOCONTROL, KSPROPERTY_VIDEOCONTROL_CAPS) ||
        change.Is(PROPSETID_VIDCAP_VIDEOCONTROL, KSPROPERTY_VIDEOCONTROL_MODE)) {
        m_mode = static_cast<uint32_t>(change.value);
        m_bEnableProcess = !change.IsDefault();
    }
}

HRESULT VP_FlipMirror::Process(BufferLock& frame, FrameSize size) {
    return MirrorYUY2(frame.Data(), size, m_mode) ? S_OK : S_FALSE;
}

}  // namespace cvdmft
