#pragma once

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>

namespace cvdmft {

inline std::wstring ToUpper(std::wstring text) {
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

inline std::wstring ToLower(std::wstring text) {
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

// For text that is ASCII, such as the names that the trace gives to things.
inline std::string ToNarrow(std::wstring_view text) {
    std::string narrow(text.size(), '\0');
    std::ranges::transform(text, narrow.begin(), [](wchar_t c) { return static_cast<char>(c); });
    return narrow;
}

// Byte for byte, so that the runtime's "%S", which narrows again, gives back the same bytes.
inline std::wstring ToWide(std::string_view text) {
    std::wstring wide(text.size(), L'\0');
    std::ranges::transform(text, wide.begin(),
                           [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    return wide;
}

}  // namespace cvdmft
