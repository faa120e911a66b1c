#pragma once

#include <cstdint>
#include <memory>

#include "platform/win32.h"
#include "processors/denoise/tnr_params.h"
#include "util/lock.h"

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

// The record that the denoise control writes and the denoise processors work from, each under `lock`.
struct SharedDenoiseParams {
    CriticalSection lock;
    TNRTotalParams record{};
};

struct PropertyRange {
    int64_t minimum = 0;
    int64_t maximum = 100;
    int64_t defaultValue = 50;
    int64_t step = 1;
};

// A property as it stands after a change.
struct PropertyChange {
    bool Is(const GUID& otherSet, ULONG otherId) const { return id == otherId && set == otherSet; }
    bool IsDefault() const { return value == range.defaultValue; }

    GUID set{};
    ULONG id = 0;
    int64_t value = 0;
    PropertyRange range;
    std::shared_ptr<SharedDenoiseParams> denoise;  // Of the denoise control only.
};

class INotifyPropertyChange {
public:
    // Called with the property lock held, after every successful SET and whenever the property is initialised.
    virtual void OnPropertyChange(const PropertyChange& change) = 0;

protected:
    ~INotifyPropertyChange() = default;
};

}  // namespace cvdmft
