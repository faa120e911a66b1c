#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "processors/stream_services.h"

namespace cvdmft {

// Follows the camera's cover sensor, which sees a palm over the lens and the shutter, and stores what it has seen.
// Each belongs to one thread at a time; those of one transform take turns under the privacy state's lock.
//
// Neither the shutter nor the user undoes the other's privacy: the picture is live only when both allow it.
class CoverSensor {
public:
    enum class Form {
        Control,     // The shutter switches the privacy control.
        Ecp,         // The shutter switches the picture, and the control is the applications'.
        Occasional,  // As Control, but a closing is recorded even when the control is on already.
    };

    // `onShutterClosed` is called in the ECP form only.
    explicit CoverSensor(IStreamServices& services, std::function<void()> onShutterClosed = {});

    // Whether the PC, the camera and the controller all take part.
    bool IsSupported() const;

    void Poll(Form form);

private:
    void ReadSettings();
    // Empty after a failure, which says nothing about the shutter.
    std::optional<int64_t> ReadSensor() const;
    void ResetLatchedSensor() const;

    void FollowMode(std::optional<int64_t> sensor, Form form);
    void FollowPalm() const;
    void FollowShutter(bool closed, Form form);
    void CloseShutter(bool wasClosed, Form form);
    void OpenShutter(Form form);
    void FollowApplication() const;
    void UpdateShutterPicture(bool closed);

    // The sensor sets the control as an application would, and the control refuses that while the shutter is closed;
    // only the closing shutter's own SET gets through then.
    enum class As { Client, Shutter };
    void SetPrivacyControl(bool on, As setter = As::Client) const;
    void StoreTime(const wchar_t* name) const;
    void Store(const wchar_t* name, uint32_t value) const;

    IStreamServices& m_services;
    std::function<void()> m_onShutterClosed;
    bool m_sawShutterClosed = false;

    // A failed read leaves these as they were.
    bool m_controlOn = false;
    uint32_t m_status = 0;
    uint32_t m_mode = 0;
};

}  // namespace cvdmft
