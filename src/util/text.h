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

}  // namespace cvdmft
