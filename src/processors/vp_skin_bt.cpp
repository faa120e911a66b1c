#include "processors/vp_skin_bt.h"

#include "util/registry.h"
#include "util/trace.h"

namespace cvdmft {

VP_SkinBT::VP_SkinBT(const GUID& set, ULONG id, IStreamServices& transform)
    : CBaseVideoProcessor(set, id, {kName, kEffectPriority}), m_state(transform.State()) {
    DbgPrintAt("enter\n");
    DbgPrintAt("vid %d, pid %d\n", m_state.usbId.vendor, m_state.usbId.product);
    m_bEnableProcess = m_state.m_bSupportBgBlur;
}

void VP_SkinBT::ChangeSkinBTState(bool on) {
    m_state.m_bSkinBTProperty_Ctrl = on;
    WriterRegistryDWORD(m_state.keys.own, L"OpenSkinBTForProperty", on);
}

void VP_SkinBT::OnPropertyChange(const PropertyChange&) {
    DbgPrintAt("enter\n");
}

void VP_SkinBT::ChangeMediaType(IMFMediaType*) {
    DbgPrintAt("m_bSkinBTProperty_Ctrl %d\n", m_state.m_bSkinBTProperty_Ctrl.load());
}

bool VP_SkinBT::GetEnableProcess() {
    return m_bEnableProcess = m_state.m_bSkinBTProperty_Ctrl != 0;
}

HRESULT VP_SkinBT::Process(BufferLock&, FrameSize) {
    DbgPrintAt("enter\n");
    DbgPrintAt("m_bSupportSkinBT %d, m_bSkinBTProperty_Ctrl %d\n", m_state.m_bSupportSkinBT,
               m_state.m_bSkinBTProperty_Ctrl.load());
    return S_OK;
}

void VP_SkinBT::TraceSampleProcess() const {
    DbgPrintAs("VP_SkinBT::Process", "VP_SkinBT Sample Process\n\n");
}

}  // namespace cvdmft
