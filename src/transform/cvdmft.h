#pragma once

#include "platform/win32.h"

namespace cvdmft {

class CCvDMFT {
public:
    static HRESULT CreateInstance(REFIID, void**) { return E_NOTIMPL; }
};

}  // namespace cvdmft
