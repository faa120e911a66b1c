#pragma once

#include <optional>
#include <string>

#include "device/device_data.h"

namespace cvdmft {

// The ids after "VID_" and "PID_" in a device path, in either case.
std::optional<UsbId> ParseVidPid(const std::wstring& devicePath);

}  // namespace cvdmft
