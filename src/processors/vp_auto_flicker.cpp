#include "processors/vp_auto_flicker.h"

#include "processors/scope_timer.h"
#include "util/trace.h"

namespace cvdmft {

void VP_AutoFlicker::OnPropertyChange(const PropertyChange& change) {
    if (change.Is(PROPSETID_VIDCAP_VIDEOPROCAMP, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY)) {
        m_powerLine = change.value;
        DbgPrint("----%d %d--------", static_cast<int>(change.range.defaultValue), static_cast<int>(change.value));
        m_bEnableProcess = !change.IsDefault();
    }
}

bool VP_AutoFlicker::GetEnableProcess() {
    bool refresh = false;
    const bool requested = m_transform.TakeFlickerFlags(false, &refresh);
    // A refresh starts the run afresh. One that a chosen frequency held goes on when it is asked for again.
    if (requested && refresh) {
        DbgPrint("<DMFMT> Refresh Auto-flicker context.\n");
        m_context = AutoDetectFlickInit();
    }
    const bool enabled = requested && m_bEnableProcess;
    DbgPrintAt("m_bEnableProcess %d\n", enabled);
    return enabled;
}

HRESULT VP_AutoFlicker::Process(BufferLock& frame, FrameSize size) {
    const ScopeTimer timer("VP_AutoFlicker::Process");
    if (m_powerLine == PowerLineState::kDisabled || !m_context) {
        return S_OK;
    }
    if (IsFlickRunFinished(*m_context)) {
        DbgPrintAt("<DMFT> Flicker  finished !!\n\n");
        m_transform.ClearFlickerRequest();
        m_context = AutoDetectFlickInit();
        return S_OK;
    }
    if (!AutoDetectFlick(*m_context, frame.Data(), size)) {
        DbgPrintAt("<DMFT> No Flicker !!\n\n");
        return E_FAIL;
    }
    DbgPrintAt("Flicker Detected !! Queue work item to change powerline setting\n\n");
    SwitchPowerLineFrequency(m_transform.State().camera.videoProcAmp.Get());
    return S_OK;
}

void SwitchPowerLineFrequency(IAMVideoProcAmp* camera) {
    LONG setting = 0;
    LONG flags = 0;
    if (!camera || FAILED(camera->Get(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, &setting, &flags))) {
        return;
    }
    if (setting == PowerLineState::kDisabled || PowerLineState::IsFrequency(setting)) {
        const LONG other = setting == PowerLineState::k60Hz ? PowerLineState::k50Hz : PowerLineState::k60Hz;
        camera->Set(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, other, flags);
    }
}

}  // namespace cvdmft
