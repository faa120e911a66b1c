// The device-qualify command for a caller that holds the vendor-command unit itself rather than a CCvdIRCam.
#pragma once

#include "device/vendor_command.h"

namespace cvdmft {

struct VendorUnitHolder {
    CriticalSection& commandLock;  // Shared by everything that commands this camera.
    const CrvExtUnit* unit;        // Null when the camera has none.
};

// Sends the qualify block and reads the 8-byte reply without looking at it: the result of the last step.
HRESULT SendDevQualify(const VendorUnitHolder& holder);

}  // namespace cvdmft
