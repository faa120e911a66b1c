// What exposure, focus and white balance, the camera's three automatic controls ("3A"), have in common.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/transform_state.h"

namespace cvdmft {

inline constexpr uint64_t kAutoFlag = KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_AUTO;
inline constexpr uint64_t kManualFlag = KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_MANUAL;
inline constexpr uint64_t kLockFlag = KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_LOCK;
inline constexpr uint64_t kAutoControlCapability =
    KSCAMERA_EXTENDEDPROP_CAPS_ASYNCCONTROL | kAutoFlag | kManualFlag | kLockFlag;

// In the order of their bytes in the camera's status.
enum AutoControl : size_t { kAutoExposure, kAutoFocus, kAutoWhiteBalance };

struct AutoStatus {
    static constexpr uint8_t kSettled = 1;

    HRESULT hr = S_OK;
    std::array<uint8_t, 4> bytes{};  // Zero if they could not be read.
};
AutoStatus ReadAutoStatus(const TransformState& state);

// Reads the status once, as one poll of the wait that the three controls share. The wait ends if `control` has settled.
AutoStatus PollConvergence(TransformState& state, AutoControl control);
// Polls a few times without a pause, and ends the wait either way.
void AwaitConvergence(TransformState& state, AutoControl control);

// One control of IAMCameraControl or IAMVideoProcAmp, whose methods and flags are alike. Without the interface
// there is nothing to read, and a write succeeds.
template <typename Interface>
class DirectShowControl {
public:
    struct Range {
        LONG minimum = 0;
        LONG maximum = 0;
        LONG step = 0;  // At least 1.
    };

    struct Setting {
        LONG value = 0;
        LONG flags = 0;
    };

    DirectShowControl(const ComPtr<Interface>& camera, LONG id) : m_camera(camera.Get()), m_id(id) {}

    std::optional<Range> GetRange() const {
        Range range;
        Setting initial;
        if (!m_camera || FAILED(m_camera->GetRange(m_id, &range.minimum, &range.maximum, &range.step, &initial.value,
                                                   &initial.flags))) {
            return std::nullopt;
        }
        range.step = range.step > 0 ? range.step : 1;
        return range;
    }

    std::optional<Setting> Get() const {
        Setting setting;
        return m_camera && SUCCEEDED(Read(setting)) ? std::optional(setting) : std::nullopt;
    }

    HRESULT Set(LONG value, LONG flags) const { return m_camera ? m_camera->Set(m_id, value, flags) : S_OK; }
    HRESULT SetManual(LONG value) const { return Set(value, CameraControl_Flags_Manual); }
    HRESULT SetAuto(LONG value = 0) const { return Set(value, CameraControl_Flags_Auto); }

    HRESULT SwitchToAutoIfManual() const {
        Setting setting;
        const HRESULT hr = m_camera ? Read(setting) : S_OK;
        return SUCCEEDED(hr) && (setting.flags & CameraControl_Flags_Manual) ? SetAuto(setting.value) : hr;
    }

private:
    HRESULT Read(Setting& setting) const { return m_camera->Get(m_id, &setting.value, &setting.flags); }

    Interface* m_camera;
    LONG m_id;
};

inline DirectShowControl<IAMCameraControl> ExposureOf(const TransformState& state) {
    return {state.camera.cameraControl, CameraControl_Exposure};
}
inline DirectShowControl<IAMCameraControl> FocusOf(const TransformState& state) {
    return {state.camera.cameraControl, CameraControl_Focus};
}
inline DirectShowControl<IAMVideoProcAmp> WhiteBalanceOf(const TransformState& state) {
    return {state.camera.videoProcAmp, VideoProcAmp_WhiteBalance};
}

inline void StoreExtended(const TransformState& state, ULONG id, uint64_t value) {
    WriterRegistryQWord(state.keys.own, PropertySaveNames::Extended(id), value);
}

}  // namespace cvdmft
