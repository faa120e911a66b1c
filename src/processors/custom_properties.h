#pragma once

#include <cstdint>

#include "platform/win32.h"
#include "processors/denoise/tnr_params.h"

// The controls of our own that applications send: the controls answer them, the frame road sends the denoise SET
// itself, and the processors listen for them. They sit here, below all three.

namespace cvdmft {

// The property sets of our own.
inline constexpr GUID PROPSETID_CUSTOM_CONTROL = "F1CAFC1D-D7D6-400F-A7FD-96715E0BD959"_guid;
inline constexpr ULONG KSPROPERTY_CUSTOM_PROP_MIRROR = 0;
inline constexpr ULONG KSPROPERTY_CUSTOM_PROP_FLIP = 1;
inline constexpr ULONG KSPROPERTY_CUSTOM_PROP_ROTATION = 21;

inline constexpr GUID PROPSETID_BLUR_CONTROL = "80AAE1AF-2CB5-4A04-80D1-B39459CCED61"_guid;
inline constexpr ULONG KSPROPERTY_BLUR_SWITCH = 0;
inline constexpr ULONG KSPROPERTY_BLUR_MODE = 1;

// Our addition to PROPSETID_VIDCAP_CAMERACONTROL, and its payload.
inline constexpr ULONG KSPROPERTY_CAMERACONTROL_DENOISE = 31;

struct KSPROPERTY_CAMERACONTROL_DENOISE_S {
    static constexpr LONG kOff = 0;
    static constexpr LONG kOn = 1;
    static constexpr LONG kReloadDefaults = 2;

    KSPROPERTY_CAMERACONTROL_S control;
    TnrSettings settings;
    double clientReal;
    uint32_t clientWord;
    uint64_t parameterSet;  // Must be zero: an application's address means nothing in this process.
};
static_assert(sizeof(KSPROPERTY_CAMERACONTROL_DENOISE_S) == 112);

}  // namespace cvdmft
