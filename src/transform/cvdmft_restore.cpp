// Setting the stored controls again when a stream starts. A control that cannot be set does not stop the rest.
#include "controllers/pin_customization.h"
#include "transform/cvdmft.h"

namespace cvdmft {

void CCvDMFT::RestoreControl() {
    const TraceScope trace("CCvDMFT::RestoreControl");
    {
        // The inner braces release the lock before the slower restores below run. The mirror and
        // flip value goes first because the controller is then given the orientation bits; with
        // nothing stored, it gets the bits already in the state.
        const ScopedLock lock(m_state.propertyLock);
        if (const auto stored = ReadRegistryQWord(m_state.keys.own, PropertySaveNames::kMirrorFlip)) {
            SetMirrorFlip(static_cast<uint32_t>(*stored));
        }
        m_controller->RestoreControl(m_state.orientation.mirrorFlipBits);
    }
    RestoreCameraControls();
    RestoreProcAmpControls();
    RestoreColor();
    RestorePrivacyMode();
    RestoreBlur();
}

void CCvDMFT::RestoreCameraControls() {
    IAMCameraControl* camera = m_state.camera.cameraControl.Get();
    // The loop index serves both as row of the name table and as property id for the driver, so
    // the rows must stay in the order of the ids. A control with nothing stored is skipped and
    // keeps the camera's own setting.
    for (ULONG id = 0; id < PropertySaveNames::kClassicRows; ++id) {
        const auto stored = ReadStoredControl(m_state.keys.own, PropertySaveNames::Camera(id));
        if (!stored) {
            continue;
        }
        DbgPrint("<DMFT>camera control %d\n", id);
        if (id == KSPROPERTY_CAMERACONTROL_EXPOSURE && m_state.IsModule(ModuleList::ManualExposureClassic)) {
            // The state follows the stored flags before the driver is called, so it is updated
            // even when the camera has no control interface.
            m_state.manualExposure = stored->flags != KSPROPERTY_CAMERACONTROL_FLAGS_AUTO;
        }
        // A missing interface counts as success, so it leaves no failure trace for each row.
        const HRESULT hr =
            camera ? camera->Set(static_cast<LONG>(id), stored->value, static_cast<LONG>(stored->flags)) : S_OK;
        if (FAILED(hr)) {
            DbgPrint("<DMFT> set camera control hr = 0x%08X\n", hr);
        }
    }
}

void CCvDMFT::RestoreProcAmpControls() {
    IAMVideoProcAmp* procAmp = m_state.camera.videoProcAmp.Get();
    for (ULONG id = 0; id < PropertySaveNames::kClassicRows; ++id) {
        auto stored = ReadStoredControl(m_state.keys.own, PropertySaveNames::Proc(id));
        if (!stored) {
            continue;
        }
        DbgPrint("<DMFT>proc control %d\n", id);
        // A stored value that is no frequency is replaced before it is set. SUB_VGA cameras get 50
        // Hz for any such value; on others kAuto becomes kDisabled and the rest pass unchanged.
        // Only the local copy changes, so the registry keeps what the user chose.
        if (id == KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY && !PowerLineState::IsFrequency(stored->value)) {
            if (m_state.profile.Has(SUB_VGA)) {
                stored->value = PowerLineState::k50Hz;
            } else if (stored->value == PowerLineState::kAuto) {
                stored->value = PowerLineState::kDisabled;
            }
        }
        const HRESULT hr =
            procAmp ? procAmp->Set(static_cast<LONG>(id), stored->value, static_cast<LONG>(stored->flags)) : S_OK;
        if (FAILED(hr)) {
            DbgPrint("<DMFT> set proc contrtol hr = 0x%08X\n", hr);
        }
    }
}

void CCvDMFT::RestoreColor() {
    const auto set = [this](ULONG id, LONG value) {
        m_controller->SetClassicControl(PROPSETID_VIDCAP_VIDEOPROCAMP, id, {value});
    };
    // The control is checked first, and a stored value is needed as well; without one the camera's
    // colour setting is left alone.
    if (GetColorEnableControl()) {
        DbgPrint("<DMFT> restore color enable value \n");
        if (const auto stored = ReadStoredControl(m_state.keys.own, PropertySaveNames::kColorEnable)) {
            set(KSPROPERTY_VIDEOPROCAMP_COLORENABLE, stored->value);
        }
    }
    // Only the stored hue is looked up, and it decides for both: if one exists, neither the
    // default hue nor the default saturation is set.
    if (m_state.defaultHueSaturation && !ReadRegistryQWord(m_state.keys.own, PropertySaveNames::kHue)) {
        set(KSPROPERTY_VIDEOPROCAMP_HUE, kDefaultHue);
        set(KSPROPERTY_VIDEOPROCAMP_SATURATION, kDefaultSaturation);
    }
}

bool CCvDMFT::GetColorEnableControl() const {
    if (HasControl(m_state.camera.extUnit, CRV_EXT_COLOR_ENABLE_CTL)) {
        DbgPrint("<DMFT> Use Extended Color Enable control.\n");
        return true;
    }
    // The mask keeps the two lowest bits of the class: 5 & 3 is 1 and passes, 4 & 3 is 0 and does
    // not. SUB_NarrowControls rules the vendor control out even for a matching class.
    if ((m_state.profile.customerClass & 3) != 0 && !m_state.profile.Has(SUB_NarrowControls)) {
        DbgPrint("<DMFT> Use Vendor  Color Enable control.\n");
        return true;
    }
    return false;
}

void CCvDMFT::RestorePrivacyMode() {
    // An absent value compares unequal to both modes, so the privacy state then stays as it is.
    // Only the state in memory is restored here; no control is sent to the camera.
    const auto mode = ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kPrivacyMode);
    if (mode == PrivacyState::kShutterMode) {
        m_state.privacy.shutterClosed = false;
    } else if (mode == PrivacyState::kApplicationMode) {
        if (const auto stored = ReadStoredControl(m_state.keys.own, PropertySaveNames::kPrivacy)) {
            m_state.privacy.setByApplication = stored->value == 1;
        }
    }
}

void CCvDMFT::RestoreBlur() {
    if (!m_state.m_bSupportBgBlur) {
        return;
    }
    // With nothing stored the blur counts as off, and that is sent too. PrepareCameraForStop
    // switches the blur off in the camera without touching the stored switch, which is why it can
    // be set again here.
    const uint32_t on = ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kBlurSwitch).value_or(0);
    if (SUCCEEDED(m_state.camera.vendorDevice->SetBGSeg(static_cast<uint8_t>(on)))) {
        DbgPrint("<DMFT> restore the blur state %d \n", on);
    }
    DbgPrintAs("CCvDMFT::RestoreControl", "set m_bBgBlurProperty_Ctrl TRUE\n");
    // The property follows the stored switch whether or not the camera accepted the call above.
    m_state.m_bBgBlurProperty_Ctrl = on;
}

void CCvDMFT::RestoreIRPrivacyControl() {
    const TraceScope trace("CCvDMFT::RestoreIRPrivacyControl");
    // It runs for sensor cameras of the KESTRA_JAPAN_CLASS, both before a cold start and after it,
    // through PrepareCameraForStart and RestoreStoredControls. With nothing stored the camera
    // keeps its current privacy setting.
    const auto stored = ReadStoredControl(m_state.keys.own, PropertySaveNames::kPrivacy);
    if (!stored) {
        return;
    }
    DbgPrint("<DMFT>camera control IR Privacy\n");
    if (SupportPrivacyEnableCtl()) {
        DbgPrint("<DMFT property set privacy enable ctrl to value  %d. \n", stored->value);
        SetPrivacyEnableCtrl(stored->value);
    }
}

}  // namespace cvdmft
