#include "device/usb_path.h"

#include <string_view>

#include "util/text.h"

namespace cvdmft {
namespace {

// Upper-case digits. Any other character counts as its low four bits.
uint16_t HexDigitsToValue(std::wstring_view digits) {
    unsigned value = 0;
    for (const wchar_t digit : digits) {
        value = value << 4 | (digit >= L'A' && digit <= L'F' ? digit - L'A' + 10 : digit & 15);
    }
    return static_cast<uint16_t>(value);
}

std::optional<uint16_t> IdAfter(std::wstring_view path, std::wstring_view tag) {
    const size_t at = path.find(tag);
    return at != path.npos ? std::optional(HexDigitsToValue(path.substr(at + tag.size(), 4))) : std::nullopt;
}

}  // namespace

std::optional<UsbId> ParseVidPid(const std::wstring& devicePath) {
    const std::wstring path = ToUpper(devicePath);
    const auto vendor = IdAfter(path, L"VID_");
    const auto product = IdAfter(path, L"PID_");
    return vendor && product ? std::optional(UsbId{*vendor, *product}) : std::nullopt;
}

}  // namespace cvdmft
