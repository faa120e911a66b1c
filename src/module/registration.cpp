#include "module/registration.h"

#include <iterator>
#include <string>

#include "util/module_path.h"
#include "util/registry.h"
#include "util/result.h"

namespace cvdmft {
namespace {

std::wstring FormatClsidKeyPath(const CLSID& clsid) {
    wchar_t text[39] = {};
    StringFromGUID2(clsid, text, static_cast<int>(std::size(text)));
    return std::wstring(L"Software\\Classes\\CLSID\\") + text;
}

HRESULT CreateRegKeyAndSetValue(const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    RegistryKey key;
    LSTATUS status = key.Create(HKEY_LOCAL_MACHINE, path.c_str());
    if (status == ERROR_SUCCESS) {
        status = WriterRegistrySZ(key, name, text);
    }
    return HRESULT_FROM_WIN32(status);
}

}  // namespace

HRESULT RegisterServer(HMODULE module, const CLSID& clsid, const wchar_t* description, const wchar_t* threadingModel) {
    const std::wstring classKey = FormatClsidKeyPath(clsid);
    RETURN_IF_FAILED(CreateRegKeyAndSetValue(classKey, nullptr, description));

    const std::wstring path = ModulePath(module);
    if (path.empty()) {
        const DWORD error = GetLastError();
        RETURN_FAILURE(HRESULT_FROM_WIN32(error));
    }
    const std::wstring serverKey = classKey + L"\\InProcServer32";
    RETURN_IF_FAILED(CreateRegKeyAndSetValue(serverKey, nullptr, path));
    RETURN_IF_FAILED(CreateRegKeyAndSetValue(serverKey, L"ThreadingModel", threadingModel));
    return S_OK;
}

HRESULT UnregisterServer(const CLSID& clsid) {
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, FormatClsidKeyPath(clsid).c_str());
    return HRESULT_FROM_WIN32(status);
}

}  // namespace cvdmft
