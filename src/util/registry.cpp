#include "util/registry.h"

#include <array>

#include "util/trace.h"

namespace cvdmft {
namespace {

template <typename Value>
std::optional<Value> ReadValue(HKEY key, const wchar_t* name) {
    Value value{};
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

LSTATUS WriteValue(HKEY key, const wchar_t* name, DWORD type, const void* data, size_t size) {
    return RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size));
}

}  // namespace

LSTATUS RegistryKey::Open(HKEY parent, const wchar_t* name, REGSAM access) {
    Close();
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(parent, name, 0, access, &key);
    m_key = status == ERROR_SUCCESS ? key : nullptr;
    return status;
}

LSTATUS RegistryKey::Create(HKEY parent, const wchar_t* name) {
    Close();
    HKEY key = nullptr;
    const LSTATUS status =
        RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    m_key = status == ERROR_SUCCESS ? key : nullptr;
    return status;
}

void RegistryKey::Close() {
    if (m_key) {
        RegCloseKey(std::exchange(m_key, nullptr));
    }
}

std::optional<uint64_t> ReadRegistryQWord(HKEY key, const wchar_t* name) {
    if (!key || !name) {
        return std::nullopt;
    }
    const auto value = ReadValue<uint64_t>(key, name);
    if (!value) {
        DbgPrint("<DMFT> ReadRegistryQWord failed\n");
    }
    return value;
}

std::optional<uint32_t> ReadRegistryDWORD(HKEY key, const wchar_t* name) {
    return key && name ? ReadValue<uint32_t>(key, name) : std::nullopt;
}

std::optional<std::wstring> ReadRegistrySZ(HKEY key, const wchar_t* name) {
    if (!key) {
        return std::nullopt;
    }
    const auto text = ReadValue<std::array<wchar_t, MAX_PATH>>(key, name);
    if (!text) {
        DbgPrint("<DMFT> ReadRegistrySZ failed\n");
        return std::nullopt;
    }
    return std::wstring(text->data(), wcsnlen(text->data(), text->size()));
}

void WriterRegistryQWord(HKEY key, const wchar_t* name, uint64_t value) {
    const TraceScope trace("WriterRegistryQWord");
    if (key && name) {
        WriteValue(key, name, REG_QWORD, &value, sizeof(value));
    }
}

void WriterRegistryDWORD(HKEY key, const wchar_t* name, uint32_t value) {
    if (key && name) {
        WriteValue(key, name, REG_DWORD, &value, sizeof(value));
    }
}

LSTATUS WriterRegistrySZ(HKEY key, const wchar_t* name, const std::wstring& text) {
    return key ? WriteValue(key, name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t))
               : ERROR_INVALID_HANDLE;
}

}  // namespace cvdmft
