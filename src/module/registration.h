#pragma once

#include "platform/win32.h"

namespace cvdmft {

// Enters an in-process class into the machine's registry. Keys that were written before a failure stay.
HRESULT RegisterServer(HMODULE module, const CLSID& clsid, const wchar_t* description, const wchar_t* threadingModel);
HRESULT UnregisterServer(const CLSID& clsid);

}  // namespace cvdmft
