#pragma once

#include <algorithm>
#include <cwctype>
#include <string>

namespace cvdmft {

inline std::wstring ToUpper(std::wstring text) {
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

inline std::wstring ToLower(std::wstring text) {
    std::ranges::transform(text, text.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

}  // namespace cvdmft
