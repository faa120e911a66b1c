// The power-line frequency. The camera and the registry have one value for both "disabled" and "automatic";
// PowerLineState::disabled tells them apart.
#include "controls/legacy_property.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr LONG kPowerLineId = KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY;
// The camera's "automatic" is the same number as the application's "disabled", so ToDevice can
// pass "disabled" through unchanged and only has to map kAuto.
constexpr LONG kDeviceAuto = PowerLineState::kDisabled;

LONG ToDevice(LONG value) {
    return value == PowerLineState::kAuto ? kDeviceAuto : value;
}

// The flag is tested first and overrides the device value, even a frequency. Without it, a
// "disabled" set earlier would come back as automatic.
LONG ToApplication(LONG deviceValue, const PowerLineState& powerLine) {
    if (powerLine.disabled) {
        return PowerLineState::kDisabled;
    }
    return deviceValue == kDeviceAuto ? PowerLineState::kAuto : deviceValue;
}

std::optional<LONG> StoredDeviceValue(const TransformState& state) {
    const std::optional<StoredControl> stored = ReadStoredControl(state.keys.own, PropertySaveNames::kPowerLine);
    return stored ? std::optional(stored->value) : std::nullopt;
}

void StoreDeviceValue(const TransformState& state, LONG deviceValue) {
    WriteStoredControl(state.keys.own, PropertySaveNames::kPowerLine, {.value = deviceValue});
}

// Automatic if the camera does not say.
LONG ReadDeviceValue(const CameraAccess& camera) {
    LONG value = 0;
    LONG flags = 0;
    // With no interface or a failed Get, whatever stands in the value is ignored in favour of
    // kDeviceAuto.
    const bool known = camera.videoProcAmp && SUCCEEDED(camera.videoProcAmp->Get(kPowerLineId, &value, &flags));
    return known ? value : kDeviceAuto;
}

// For these classes SetKestraPowerLine answers "disabled" with the software deflicker instead of a
// camera setting.
bool HasSoftwareDeflicker(const CustomizationProfile& profile) {
    return profile.customerClass == GENERAL_SUBSCRIBER || profile.customerClass == KESTRA_JAPAN_CLASS;
}

void StartSoftwareDeflicker(PowerLineState& powerLine) {
    // The exchange lets only the first call through. Repeating "disabled" asks for no second
    // detection until SetCameraPowerLine has cleared the flag.
    if (!powerLine.softwareDeflickerOn.exchange(true)) {
        DbgPrint("<DMFT> Turn on software auto-deflicker.\n");
        powerLine.deflickerRequested = true;
        powerLine.deflickerRefresh = true;
    }
}

void SetCameraPowerLine(TransformState& state, LONG value) {
    // An explicit camera setting ends the software deflicker, and clearing softwareDeflickerOn
    // lets a later "disabled" start it afresh.
    state.powerLine.deflickerRequested = false;
    state.powerLine.softwareDeflickerOn = false;
    // Recorded from the application's value, before ToDevice merges the two meanings. Automatic
    // and "disabled" both send kDeviceAuto, but only "disabled" sets the flag, and ToApplication
    // uses it to report the right one.
    state.powerLine.disabled = value == PowerLineState::kDisabled;
    const LONG deviceValue = ToDevice(value);
    if (state.camera.videoProcAmp) {
        state.camera.videoProcAmp->Set(kPowerLineId, deviceValue, VideoProcAmp_Flags_Manual);
    }
    // Stored whether or not there was an interface to set, and GetKestraPowerLine prefers this
    // value to the camera's.
    StoreDeviceValue(state, deviceValue);
    DbgPrint("<DMFT> SetKestraPowerLine set value from ap value: %d  to fw value:  %d ", value, deviceValue);
}

}  // namespace

void CLegacyProperty::GetKestraPowerLine(ClassicPayload& payload) {
    const TraceScope trace("CLegacyProperty::GetKestraPowerLine");
    const TransformState& state = m_transform.State();
    const std::optional<LONG> stored = StoredDeviceValue(state);
    // The camera is asked only when nothing is stored.
    const LONG deviceValue = stored ? *stored : ReadDeviceValue(state.camera);
    payload.Value = ToApplication(deviceValue, state.powerLine);
    DbgPrint("<DMFT> GetKestraPowerLine get value from fw value:  %d to ap value: %d ", deviceValue, payload.Value);
}

// The property's own value, which switches the deflicker processor, is whether a detection is asked for.
void CLegacyProperty::SetKestraPowerLine(const ClassicPayload& payload) {
    const TraceScope trace("CLegacyProperty::SetKestraPowerLine");
    TransformState& state = m_transform.State();
    // The software branch leaves the camera, the stored value and powerLine.disabled as they were.
    // For other classes "disabled" goes to the camera like any other value.
    if (payload.Value == PowerLineState::kDisabled && HasSoftwareDeflicker(state.profile)) {
        StartSoftwareDeflicker(state.powerLine);
    } else {
        SetCameraPowerLine(state, payload.Value);
    }
    // Polled last, because either branch can change whether a detection is wanted.
    m_state.value = m_transform.PollFlickerRequest() ? 1 : 0;
}

HRESULT CLegacyProperty::GetPowerLinePassThrough(const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("CLegacyProperty::GetPowerLinePassThrough");
    const TransformState& state = transform.State();
    ClassicPayload& payload = *request.Payload<ClassicPayload>();
    // The payload refers to the request's own bytes, so read it again after this call. Its Value
    // then serves only the trace: each branch below overwrites it.
    request.SendTo(*state.camera.sourceControl);

    const std::optional<LONG> stored = StoredDeviceValue(state);
    const LONG deviceValue = stored.value_or(payload.Value);
    // Without SUB_VGA the answer may be automatic or "disabled", and it is automatic when nothing
    // is stored.
    if (!state.profile.Has(SUB_VGA)) {
        payload.Value = stored ? ToApplication(*stored, state.powerLine) : PowerLineState::kAuto;
    } else if (!stored) {
        payload.Value = PowerLineState::k50Hz;
    } else {
        // With SUB_VGA only a stored frequency is passed on. Anything else, such as a stored
        // kDeviceAuto, is answered with the default.
        payload.Value =
            PowerLineState::IsFrequency(*stored) ? *stored : static_cast<LONG>(state.powerLine.defaultValue);
    }
    DbgPrint("<CvDMFT> Get value from fw value : %d  to ap value : %d \n", deviceValue, payload.Value);
    return S_OK;
}

HRESULT CLegacyProperty::SetPowerLinePassThrough(const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("CLegacyProperty::SetPowerLinePassThrough");
    TransformState& state = transform.State();
    ClassicPayload& payload = *request.Payload<ClassicPayload>();
    // Copied because the payload is rewritten in place below, while the check and the trace still
    // need what the application sent.
    const LONG value = payload.Value;
    const bool mainsOnly = state.profile.Has(SUB_VGA);

    state.powerLine.disabled = value == PowerLineState::kDisabled;
    // The translated value replaces the application's in the request itself. With SUB_VGA it stays
    // as it is, since only frequencies get past the next check.
    payload.Value = mainsOnly ? value : ToDevice(value);
    if (mainsOnly && !PowerLineState::IsFrequency(value)) {
        DbgPrint("<CvDMFT> original set is %d, set value is %d , the value is out of range\n", value, payload.Value);
        return E_FAIL;
    }
    DbgPrint("<CvDMFT> Set value from ap value: %d to fw value: %d\n", value, payload.Value);
    StoreDeviceValue(state, payload.Value);
    // This is the result of the path that worked: the value is translated and stored, but this
    // method does not set it on the camera. A refusal is E_FAIL.
    return DMFT_E_NOT_HANDLED;
}

}  // namespace cvdmft
