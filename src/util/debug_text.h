// GUIDs, requests and media types as text for the trace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/win32.h"

namespace cvdmft {

// Empty for a GUID without a name.
std::wstring GetGUIDName(const GUID& guid);
// Names attributes and formats only; null for any other GUID.
const char* GetAttributeName(const GUID& guid);
std::string GuidToString(const GUID& guid);
// GetAttributeName or, failing that, GuidToString.
std::string AttributeText(const GUID& guid);

// Null for a property without a name.
const wchar_t* GetKsPropertyName(const KSPROPERTY& property);
const wchar_t* GetKsPropertyTypeName(ULONG flags);

std::string FormatAttributeValue(MF_ATTRIBUTE_TYPE type, const PROPVARIANT& value);

// These write to the trace.
void DumpHex(std::span<const uint8_t> bytes, size_t bytesPerLine);
void DumpAttributes(IMFAttributes& store);
void LogMftMessage(MFT_MESSAGE_TYPE message);

// The first dump makes the text, which later ones repeat. Null without a type.
class MediaTypePrinter {
public:
    explicit MediaTypePrinter(IMFMediaType* type) : m_type(type) {}

    const char* DumpAll();
    const char* DumpKeyAttributes();

private:
    const char* Text() const { return m_text ? m_text->c_str() : nullptr; }

    HRESULT AppendAll();
    HRESULT AppendKeyAttributes();
    // Gives the text of the value.
    std::string Append(const GUID& key, const PROPVARIANT& value);

    IMFMediaType* m_type;
    std::optional<std::string> m_text;
};

}  // namespace cvdmft
