// The names of controls, and the requests by which an application reads and writes them.
#pragma once

#include "device/ext_unit.h"
#include "platform/camera_controls.h"
#include "platform/guids.h"

namespace cvdmft::host {

// A property set and an id within it, which together name one control. Equality compares both, as
// ids repeat from set to set.
struct Control {
    GUID set{};
    ULONG id = 0;

    bool operator==(const Control&) const = default;
};

// The standard Windows set for camera controls. Its payload has the value first and the flags
// second.
constexpr Control CameraControl(ULONG id) {
    return {"C6E13370-30AC-11D0-A18C-00A0C9118956"_guid, id};
}
constexpr Control ProcAmpControl(ULONG id) {
    return {"C6E13360-30AC-11D0-A18C-00A0C9118956"_guid, id};
}
// The standard set for video control, whose payload starts with a stream index and has no auto or
// manual flags.
constexpr Control VideoControl(ULONG id) {
    return {"6A2E0670-28E4-11D0-A18C-00A0C9118956"_guid, id};
}
// GetValue and SetValue send 44 bytes for the whole of this set, with the number in the first
// field.
constexpr Control CustomControl(ULONG id) {
    return {"F1CAFC1D-D7D6-400F-A7FD-96715E0BD959"_guid, id};
}
constexpr Control BlurControl(ULONG id) {
    return {"80AAE1AF-2CB5-4A04-80D1-B39459CCED61"_guid, id};
}
// GetValue and SetValue have no layout for this set and would send it the camera control one. Use
// Ask with the payload that the control expects.
constexpr Control ExtendedControl(ULONG id) {
    return {KSPROPERTYSETID_ExtendedCameraControl, id};
}
// One of the CRV_EXT_ controls of the camera's extended unit.
constexpr Control UnitControl(ULONG id) {
    return {kExtendedUnit, id};
}

inline constexpr Control kPan = CameraControl(KSPROPERTY_CAMERACONTROL_PAN);
inline constexpr Control kTilt = CameraControl(KSPROPERTY_CAMERACONTROL_TILT);
inline constexpr Control kRoll = CameraControl(KSPROPERTY_CAMERACONTROL_ROLL);
inline constexpr Control kZoom = CameraControl(KSPROPERTY_CAMERACONTROL_ZOOM);
inline constexpr Control kExposure = CameraControl(KSPROPERTY_CAMERACONTROL_EXPOSURE);
inline constexpr Control kFocus = CameraControl(KSPROPERTY_CAMERACONTROL_FOCUS);
inline constexpr Control kPrivacy = CameraControl(KSPROPERTY_CAMERACONTROL_PRIVACY);
// The exception in the camera control set: its payload is 112 bytes long, and ShapeOf picks it out
// by set and id together.
inline constexpr Control kDenoise = CameraControl(31);

inline constexpr Control kBrightness = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_BRIGHTNESS);
inline constexpr Control kHue = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_HUE);
inline constexpr Control kSaturation = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_SATURATION);
inline constexpr Control kColorEnable = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_COLORENABLE);
inline constexpr Control kWhiteBalance = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_WHITEBALANCE);
inline constexpr Control kGain = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_GAIN);
inline constexpr Control kPowerLine = ProcAmpControl(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY);

// Its value is the mode: KS_VideoControlFlag_FlipHorizontal mirrors, KS_VideoControlFlag_FlipVertical flips.
inline constexpr Control kVideoMode = VideoControl(KSPROPERTY_VIDEOCONTROL_MODE);
inline constexpr Control kCustomMirror = CustomControl(0);
inline constexpr Control kCustomFlip = CustomControl(1);
inline constexpr Control kCustomRotation = CustomControl(21);
inline constexpr Control kBlur = BlurControl(0);
inline constexpr Control kBlurMode = BlurControl(1);

// This control and the two vendor ones carry more than the one-number layouts provide for, so they
// go through Ask.
inline constexpr Control kStandardRoi{PROPSETID_VIDCAP_CAMERACONTROL_REGION_OF_INTEREST, 0};
inline constexpr Control kVendorCommand{kVendorCommandUnit, 10};
inline constexpr Control kVendorData{kVendorCommandUnit, 11};

// These go into the second field of a payload that has flags; for other controls they are left out
// without an error.
inline constexpr ULONG kAuto = KSPROPERTY_CAMERACONTROL_FLAGS_AUTO;
inline constexpr ULONG kManual = KSPROPERTY_CAMERACONTROL_FLAGS_MANUAL;

// The outcome of Ask. The byte count stays 0 unless the target sets it.
struct Reply {
    HRESULT hr = S_OK;
    ULONG bytesReturned = 0;
};

// Any property request; `operation` is KSPROPERTY_TYPE_GET or the like.
Reply Ask(IKsControl& target, Control control, ULONG operation, void* data, size_t length);

// Passes the object's own bytes, so the payload must be a plain struct or number, not a container.
// The same object serves as input for a set and as the place for the answer to a get.
template <typename Payload>
Reply Ask(IKsControl& target, Control control, ULONG operation, Payload& payload) {
    return Ask(target, control, operation, &payload, sizeof(payload));
}

// Look at hr before the value: after a failed get the value is just the 0 that was sent, unless
// the target wrote something else. The flags are 0 for a control that has none.
struct ControlValue {
    HRESULT hr = S_OK;
    LONG value = 0;
    ULONG flags = 0;
};

// For the controls that carry one number, each with the payload of its set.
ControlValue GetValue(IKsControl& target, Control control);
// Manual by default, so that a value set without flags is not sent as an automatic one.
HRESULT SetValue(IKsControl& target, Control control, LONG value, ULONG flags = kManual);

}  // namespace cvdmft::host
