#pragma once

#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/win32.h"

namespace cvdmft::host {

// For a step without which the host cannot go on.
inline void Check(HRESULT hr, std::string_view what) {
    if (FAILED(hr)) {
        std::ostringstream text;
        text << what << " failed with 0x" << std::hex << std::uppercase << hr;
        throw std::runtime_error(text.str());
    }
}

}  // namespace cvdmft::host
