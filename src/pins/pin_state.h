#pragma once

#include "platform/device_transform.h"

namespace cvdmft {

inline constexpr HRESULT DMFT_E_PIN_CLOSED = static_cast<HRESULT>(0x8070000B);

// An output pin is open while it runs and closed otherwise. A closed pin reports that it is stopped, also when it
// was paused or disabled.
struct CPinState {
    // How the pin answers a frame or a request for one.
    HRESULT Check() const { return value == DeviceStreamState_Run ? S_OK : DMFT_E_PIN_CLOSED; }

    DeviceStreamState value;
};

inline constexpr CPinState CPinOpenState{DeviceStreamState_Run};
inline constexpr CPinState CPinClosedState{DeviceStreamState_Stop};

}  // namespace cvdmft
