// GET and SET of the legacy properties: what the transform does itself around a property's handlers.
#include <algorithm>

#include "controls/legacy_property.h"
#include "processors/custom_properties.h"
#include "util/result.h"

namespace cvdmft {
namespace {

using DenoisePayload = KSPROPERTY_CAMERACONTROL_DENOISE_S;

// The denoise control's value from the second "on" in a row.
constexpr LONG kDenoiseStillOn = 3;

bool IsPowerLineValue(LONG value) {
    return value >= PowerLineState::kDisabled && value <= PowerLineState::kAuto;
}

bool IsHueOrSaturation(ULONG id) {
    return id == KSPROPERTY_VIDEOPROCAMP_HUE || id == KSPROPERTY_VIDEOPROCAMP_SATURATION;
}

bool IsPanTiltOrZoom(ULONG id) {
    return id == KSPROPERTY_CAMERACONTROL_PAN || id == KSPROPERTY_CAMERACONTROL_TILT ||
           id == KSPROPERTY_CAMERACONTROL_ZOOM;
}

void MarkManual(ClassicPayload& payload) {
    payload.Flags = KSPROPERTY_CAMERACONTROL_FLAGS_MANUAL;
    payload.Capabilities = KSPROPERTY_CAMERACONTROL_FLAGS_MANUAL;
}

void TakeStoredValue(HKEY key, const wchar_t* name, ClassicPayload& payload) {
    if (const std::optional<StoredControl> stored = ReadStoredControl(key, name)) {
        payload.Value = stored->value;
    }
}

void StoreSignExtended(HKEY key, const wchar_t* name, LONG value) {
    WriterRegistryQWord(key, name, static_cast<uint64_t>(int64_t{value}));
}

void ReloadDefaults(TNRTotalParams& record) {
    if (!record.GetDenoiseParam) {
        DbgPrint("<DMFT> TNRTotalParams.GetDenoiseParam is NULL\n");
        return;
    }
    record.GetDenoiseParam(&record);
    DbgPrint("<DMFT> Reset TNR parameters.\n");
}

// The caller is told the two fields that it may not write; the record takes all else.
void ExchangeDenoiseSettings(SharedDenoiseParams& shared, DenoisePayload& payload) {
    const ScopedLock lock(shared.lock);
    TNRTotalParams& record = shared.record;
    if (payload.control.Value == DenoisePayload::kReloadDefaults) {
        ReloadDefaults(record);
    }
    payload.settings.measuredFps = record.settings.measuredFps;
    payload.settings.chosenMode = record.settings.chosenMode;
    record.settings = payload.settings;
    record.clientReal = payload.clientReal;
    record.clientWord = payload.clientWord;
}

}  // namespace

HRESULT CLegacyProperty::PropertyGet(const KsRequest& request) {
    if (!m_handlers.get) {
        return E_NOTIMPL;
    }
    HRESULT hr = CheckBufferSize(request);
    if (SUCCEEDED(hr)) {
        hr = ReadValue(request);
    }
    if (const ULONG length = PayloadLength(false); SUCCEEDED(hr) && length != 0) {
        *request.bytesReturned = length;
    }
    return hr;
}

HRESULT CLegacyProperty::ReadValue(const KsRequest& request) {
    if (m_state.set == PROPSETID_VIDCAP_CAMERACONTROL) {
        return GetCameraControl(request);
    }
    if (m_state.set == PROPSETID_VIDCAP_VIDEOPROCAMP) {
        return GetProcAmp(request);
    }
    if (IsMirrorFlipControl()) {
        GetVideoControlProperty(request);
        return S_OK;
    }
    const HRESULT hr = GetCustomProperty(request, m_transform);
    return FAILED(hr) ? hr : m_handlers.get(request, m_transform);
}

HRESULT CLegacyProperty::GetCameraControl(const KsRequest& request) {
    const TransformState& state = m_transform.State();
    ClassicPayload& payload = *request.Payload<ClassicPayload>();
    payload.Value = static_cast<LONG>(m_state.value);
    // Until a stream starts, the stored value has not been restored.
    if (m_state.id == KSPROPERTY_CAMERACONTROL_PRIVACY && !state.streamStarted) {
        TakeStoredValue(state.keys.own, PropertySaveNames::Camera(m_state.id), payload);
    }
    const HRESULT hr = m_handlers.get(request, m_transform);
    if (IsPanTiltOrZoom(m_state.id) || m_state.id == KSPROPERTY_CAMERACONTROL_ROLL) {
        MarkManual(payload);
    }
    return hr;
}

HRESULT CLegacyProperty::GetProcAmp(const KsRequest& request) {
    const HKEY key = m_transform.State().keys.own;
    ClassicPayload& payload = *request.Payload<ClassicPayload>();
    if (IsKestraPowerLine()) {
        GetKestraPowerLine(payload);
    } else if (IsHueOrSaturation(m_state.id)) {
        TakeStoredValue(key, PropertySaveNames::Proc(m_state.id), payload);
    } else if (m_state.id == KSPROPERTY_VIDEOPROCAMP_COLORENABLE) {
        payload.Value = static_cast<LONG>(m_state.value);
        TakeStoredValue(key, PropertySaveNames::kColorEnable, payload);
        MarkManual(payload);
    } else {
        return m_handlers.get(request, m_transform);
    }
    return S_OK;
}

// The handler runs first and may rewrite the value. The transform does its own work whatever the handler answers.
HRESULT CLegacyProperty::PropertySet(const KsRequest& request) {
    if (const HRESULT hr = CheckSet(request); FAILED(hr)) {
        return hr;
    }
    const HRESULT handlerResult = m_handlers.set(request, m_transform);
    if (IsMirrorFlipControl()) {
        return SetVideoControlProperty(request);
    }
    if (m_state.set == PROPSETID_VIDCAP_VIDEOPROCAMP) {
        return SetProcAmp(*request.Payload<ClassicPayload>(), handlerResult);
    }
    if (IsDenoise()) {
        SetDenoise(*request.Payload<DenoisePayload>());
    } else if (m_state.set == PROPSETID_VIDCAP_CAMERACONTROL) {
        SetCameraControl(request);
    } else if (const HRESULT hr = SetCustomProperty(request, m_transform); FAILED(hr)) {
        return hr;
    } else {
        m_state.value = CustomValueInEffect();
    }
    return handlerResult;
}

HRESULT CLegacyProperty::CheckSet(const KsRequest& request) const {
    if (!m_handlers.set) {
        return E_NOTIMPL;
    }
    if (const HRESULT hr = CheckBufferSize(request); FAILED(hr)) {
        return hr;
    }
    if (IsDenoise()) {
        const auto* payload = request.Payload<DenoisePayload>();
        if (!payload) {
            return RequireData(request, sizeof(DenoisePayload));
        }
        return payload->parameterSet == 0 ? S_OK : E_INVALIDARG;
    }
    return IsKestraPowerLine() && !IsPowerLineValue(request.Payload<ClassicPayload>()->Value) ? E_INVALIDARG : S_OK;
}

HRESULT CLegacyProperty::SetProcAmp(ClassicPayload& payload, HRESULT handlerResult) {
    if (IsKestraPowerLine()) {
        SetKestraPowerLine(payload);
        return S_OK;
    }
    const HKEY key = m_transform.State().keys.own;
    const StoredControl control{payload.Value, payload.Flags};
    if (IsHueOrSaturation(m_state.id)) {
        StoreSignExtended(key, PropertySaveNames::Proc(m_state.id), control.value);
        return DMFT_E_NOT_HANDLED;  // It is the driver that applies them.
    }
    if (m_state.id == KSPROPERTY_VIDEOPROCAMP_COLORENABLE) {
        DbgPrint("<DMFT>color enable value is %d", control.value);
        StoreSignExtended(key, PropertySaveNames::kColorEnable, control.value);
        m_transform.SetGrayMode(control.value);
        MarkManual(payload);
    }
    m_state.value = control.value;
    if (m_state.id != KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY) {
        WriteStoredControl(key, PropertySaveNames::Proc(m_state.id), control);
    }
    return handlerResult;
}

void CLegacyProperty::SetCameraControl(const KsRequest& request) {
    const ClassicPayload& payload = *request.Payload<ClassicPayload>();
    StoredControl control{payload.Value, payload.Flags};
    if (IsPanTiltOrZoom(m_state.id)) {
        // Beyond their ranges they would crop outside the frame.
        control.value =
            static_cast<LONG>(std::clamp<int64_t>(control.value, m_state.range.minimum, m_state.range.maximum));
    } else if (m_state.id == KSPROPERTY_CAMERACONTROL_PRIVACY) {
        SetPrivacy(control, request.fromShutter);
    }
    m_state.value = control.value;
    WriteStoredControl(m_transform.State().keys.own, PropertySaveNames::Camera(m_state.id), control);
}

// While the shutter is closed it rules, and `control` is given the value that stands, unless the shutter itself
// sets it.
void CLegacyProperty::SetPrivacy(StoredControl& control, bool fromShutter) {
    const TransformState& state = m_transform.State();
    if (!state.privacy.ecpMode && state.privacy.shutterClosed && !fromShutter) {
        control.value = static_cast<LONG>(m_state.value);
        DbgPrint("<DMFT property set privacy value use old value %d. \n", control.value);
    }
    if (m_transform.SupportPrivacyEnableCtl()) {
        DbgPrint("<DMFT property set privacy enable ctrl to value  %d. \n", control.value);
        m_transform.SetPrivacyEnableCtrl(control.value);
        WriteStoredControl(state.keys.partner, PropertySaveNames::Camera(m_state.id), control);
    }
}

void CLegacyProperty::SetDenoise(DenoisePayload& payload) {
    LONG value = payload.control.Value;
    if (value != DenoisePayload::kOff && m_state.denoise) {
        ExchangeDenoiseSettings(*m_state.denoise, payload);
    }
    if (value == DenoisePayload::kReloadDefaults) {
        value = DenoisePayload::kOff;
    } else if (value == DenoisePayload::kOn && m_state.value != DenoisePayload::kOff) {
        value = kDenoiseStillOn;
    }
    m_state.value = value;
    // The frame road sends this control with every frame; the registry is spared the repeats.
    if (m_storedDenoise != value) {
        m_storedDenoise = value;
        WriteStoredControl(m_transform.State().keys.own, PropertySaveNames::Camera(m_state.id), {.value = value});
    }
}

}  // namespace cvdmft
