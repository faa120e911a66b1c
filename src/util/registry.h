// Registry keys and values. Reading from a null key fails and writing to one does nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32.h"

namespace cvdmft {

// Owns an open key.
class RegistryKey {
public:
    RegistryKey() = default;
    RegistryKey(RegistryKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}
    RegistryKey& operator=(RegistryKey other) noexcept {
        std::swap(m_key, other.m_key);
        return *this;
    }
    ~RegistryKey() { Close(); }

    LSTATUS Open(HKEY parent, const wchar_t* name, REGSAM access = KEY_ALL_ACCESS);
    // Opens the key with full access, creating it if need be.
    LSTATUS Create(HKEY parent, const wchar_t* name);
    void Close();

    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// The value's type is not checked: one that is shorter than asked for is extended with zeros.
std::optional<uint64_t> ReadRegistryQWord(HKEY key, const wchar_t* name);
std::optional<uint32_t> ReadRegistryDWORD(HKEY key, const wchar_t* name);
// At most MAX_PATH characters. A null name is the key's default value.
std::optional<std::wstring> ReadRegistrySZ(HKEY key, const wchar_t* name);

void WriterRegistryQWord(HKEY key, const wchar_t* name, uint64_t value);
void WriterRegistryDWORD(HKEY key, const wchar_t* name, uint32_t value);
LSTATUS WriterRegistrySZ(HKEY key, const wchar_t* name, const std::wstring& text);

}  // namespace cvdmft
