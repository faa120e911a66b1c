#include "framepath/cover_sensor.h"

#include <cwchar>
#include <utility>

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr int64_t kPalmBit = 1;
constexpr int64_t kShutterBit = 2;
constexpr uint32_t kStatusEnabled = 1;

// Where some modules keep the sensor's status. While it is kLatchedStatus the two bytes after it must be cleared.
struct StatusRegister {
    ModuleList modules;
    uint16_t address;
    const char* name;
};
constexpr StatusRegister kStatusRegisters[] = {
    {ModuleList::CoverStatusCd6e, 0xCD6E, "0xcd6E"},
    {ModuleList::CoverStatusCdc0, 0xCDC0, "0xcdc0"},
};
constexpr uint8_t kLatchedStatus = 6;

OwnRequest<KSPROPERTY_CAMERACONTROL_S> PrivacyRequest(ULONG operation) {
    return {PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_PRIVACY, operation};
}

}  // namespace

CoverSensor::CoverSensor(IStreamServices& services, std::function<void()> onShutterClosed)
    : m_services(services), m_onShutterClosed(std::move(onShutterClosed)) {}

bool CoverSensor::IsSupported() const {
    const TransformState& state = m_services.State();
    if (!state.camera.extUnit) {
        return false;
    }
    if (!state.camera.extUnit->HasControl(CRV_EXT_COVER_MODE_CTL)) {
        DbgPrint("<DMFT> Check CRV_EXT_COVER_MODE_CTL is not support\n");
        return false;
    }
    DbgPrint("<DMFT> Check CRV_EXT_COVER_MODE_CTL is support\n");
    return state.m_bCoverSensorWatched && m_services.IsHandledProperty(PrivacyRequest(0).property);
}

void CoverSensor::Poll(Form form) {
    PrivacyState& privacy = m_services.State().privacy;
    const ScopedLock lock(privacy.lock);
    ReadSettings();
    const bool enabled = m_status == kStatusEnabled;
    // Once the shutter has brought up the picture, only the sensor takes it away, whatever the settings say.
    const std::optional<int64_t> sensor = enabled || privacy.shutterPicture ? ReadSensor() : std::nullopt;
    if (form == Form::Ecp && sensor) {
        UpdateShutterPicture((*sensor & kShutterBit) != 0);
    }

    if (enabled) {
        FollowMode(sensor, form);
    } else if (form == Form::Occasional) {
        DbgPrint("<DMFT> privacy status disable \n");
    } else {
        DbgPrint("<DMFT> privacy status disable %d\n", m_status);
    }
}

void CoverSensor::ReadSettings() {
    auto request = PrivacyRequest(KSPROPERTY_TYPE_GET);
    if (SUCCEEDED(m_services.ControllerProperty(request.View()))) {
        m_controlOn = request.payload.Value != 0;
    }
    const HKEY key = m_services.State().keys.own;
    m_status = ReadRegistryDWORD(key, PropertySaveNames::kPrivacyStatus).value_or(m_status);
    m_mode = ReadRegistryDWORD(key, PropertySaveNames::kPrivacyMode).value_or(m_mode);
}

std::optional<int64_t> CoverSensor::ReadSensor() const {
    const CrvExtUnit* unit = m_services.State().camera.extUnit;
    int64_t value = 0;
    if (!unit || FAILED(unit->GetControlValue(CRV_EXT_COVER_MODE_CTL, value))) {
        return std::nullopt;
    }
    return value;
}

void CoverSensor::ResetLatchedSensor() const {
    DbgPrint("<DMFT> CRV_EXT_COVER_MODE_CTL value = %d\n", 0);
    for (const auto& [modules, address, name] : kStatusRegisters) {
        uint8_t status = 0;
        if (m_services.State().IsModule(modules) && SUCCEEDED(m_services.cmdXMemRead(address, status))) {
            DbgPrint("<DMFT> Read %s = %x \n", name, status);
            if (status == kLatchedStatus) {
                m_services.cmdXMemWrite(address + 1, 0);
                m_services.cmdXMemWrite(address + 2, 0);
            }
        }
    }
}

void CoverSensor::FollowMode(std::optional<int64_t> sensor, Form form) {
    if (form == Form::Ecp && sensor == 0) {
        ResetLatchedSensor();
    }
    PrivacyState& privacy = m_services.State().privacy;
    if (m_mode == PrivacyState::kPalmMode) {
        privacy.modeInUse = m_mode;
        if (sensor && (*sensor & kPalmBit) != 0) {
            FollowPalm();
        }
    } else if (m_mode == PrivacyState::kShutterMode) {
        privacy.modeInUse = m_mode;
        if (sensor && !m_services.State().manualExposure) {
            FollowShutter((*sensor & kShutterBit) != 0, form);
        }
    } else if (m_mode == PrivacyState::kApplicationMode && form == Form::Ecp) {
        FollowApplication();
    } else {
        DbgPrint("<DMFT> privacy mode disable \n");
    }
}

void CoverSensor::FollowPalm() const {
    SetPrivacyControl(!m_controlOn);
    StoreTime(m_controlOn ? L"Palm Off" : L"Palm On");
    Store(PropertySaveNames::kUserPrivacy, !m_controlOn);
}

void CoverSensor::FollowShutter(bool closed, Form form) {
    // Each stream start clears the flag; the stored value lasts, so an opening between two streams is not missed.
    TransformState& state = m_services.State();
    const bool wasClosed = state.privacy.lastShutterClosed.exchange(false) || state.privacy.shutterClosed ||
                           ReadRegistryDWORD(state.keys.own, PropertySaveNames::kLastShutterClosed) == 1u;
    if (closed) {
        CloseShutter(wasClosed, form);
    } else if (wasClosed) {
        OpenShutter(form);
    }
    Store(PropertySaveNames::kLastShutterClosed, closed);
}

void CoverSensor::CloseShutter(bool wasClosed, Form form) {
    PrivacyState& privacy = m_services.State().privacy;
    const bool isNews = !privacy.shutterClosed && (!m_controlOn || form == Form::Occasional);
    if (form != Form::Ecp && m_controlOn && !wasClosed) {
        Store(PropertySaveNames::kUserPrivacy, 1);
    }
    privacy.shutterClosed = true;
    if (form != Form::Ecp && !m_controlOn) {
        SetPrivacyControl(true, As::Shutter);
    }
    if (isNews) {
        StoreTime(L"Shutter On");
        Store(PropertySaveNames::kPrivacyState, 1);
    }
}

void CoverSensor::OpenShutter(Form form) {
    TransformState& state = m_services.State();
    state.privacy.shutterClosed = false;
    if (form != Form::Ecp && ReadRegistryDWORD(state.keys.own, PropertySaveNames::kUserPrivacy) != 1u) {
        SetPrivacyControl(false);
    }
    StoreTime(L"Shutter Off");
    Store(PropertySaveNames::kPrivacyState, 0);
}

// The camera's LED is dark while an application holds privacy, and the shutter is forgotten meanwhile, so that a
// closed one is taken up anew when the application lets go. Without an application the shutter takes over again
// as it was last seen.
void CoverSensor::FollowApplication() const {
    TransformState& state = m_services.State();
    const bool isHeld = state.privacy.setByApplication;
    state.camera.extUnit->SetControlValue(CRV_EXT_LED_FLASH_CTL, isHeld ? 0 : 1);
    if (isHeld) {
        state.privacy.shutterClosed = false;
    } else {
        Store(PropertySaveNames::kPrivacyMode, PrivacyState::kShutterMode);
        Store(PropertySaveNames::kPrivacyState, 0);
    }
}

// Also behind an application's privacy, so that no live frame slips through when that ends.
void CoverSensor::UpdateShutterPicture(bool closed) {
    PrivacyState& privacy = m_services.State().privacy;
    const bool isWatched = (m_mode == PrivacyState::kShutterMode || m_mode == PrivacyState::kApplicationMode) &&
                           !m_services.State().manualExposure;
    const bool show = closed && (isWatched || privacy.shutterPicture);
    privacy.shutterPicture = show;
    const bool sawClosed = std::exchange(m_sawShutterClosed, show);
    if (show && !sawClosed && m_onShutterClosed) {
        m_onShutterClosed();
    }
}

void CoverSensor::SetPrivacyControl(bool on, As setter) const {
    auto request = PrivacyRequest(KSPROPERTY_TYPE_SET);
    request.payload.Value = on;
    KsRequest view = request.View();
    view.fromShutter = setter == As::Shutter;
    m_services.ControllerProperty(view);
}

void CoverSensor::StoreTime(const wchar_t* name) const {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[24];
    std::swprintf(text, std::size(text), L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    WriterRegistrySZ(m_services.State().keys.own, name, text);
}

void CoverSensor::Store(const wchar_t* name, uint32_t value) const {
    WriterRegistryDWORD(m_services.State().keys.own, name, value);
}

}  // namespace cvdmft
