#pragma once

#include <string>

#include "platform/win32.h"

namespace cvdmft {

// Set when the DLL is loaded. Null, which means the program itself, where this code is linked into one.
inline HMODULE g_hModule = nullptr;

// The module's full path; empty, with the last error set, if it cannot be had or is longer than MAX_PATH.
inline std::wstring ModulePath(HMODULE module) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return {path, length < MAX_PATH ? length : 0};
}

}  // namespace cvdmft
