#pragma once

#include <string>

#include "device/device_data.h"
#include "platform/win32.h"

namespace cvdmft {

// The PC that we run on, as its BIOS describes it.
class PcModel {
public:
    // Reads the description from the registry.
    PcModel();

    // Whether this is one of the customer's PCs and its BIOS version begins with an entry of the list.
    bool IsListed(const DeviceData& data, BiosList list) const;

private:
    std::wstring m_vendor;
    std::wstring m_version;
};

DWORD WindowsBuildNumber();

}  // namespace cvdmft
