#include "device/device_data.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "util/handle.h"
#include "util/module_path.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

template <typename Meaning>
struct Keyword {
    std::string_view text;
    Meaning meaning;
};

constexpr Keyword<ModuleList> kModuleLists[] = {
    {"no_still_pin", ModuleList::NoStillPin},
    {"disable_still_pin", ModuleList::DisableStillPin},
    {"tnr40", ModuleList::Tnr40},
    {"vga", ModuleList::Vga},
    {"renamed", ModuleList::Renamed},
    {"l8_output", ModuleList::L8Output},
    {"yuv_only", ModuleList::YuvOnly},
    {"mjpeg_rgb24", ModuleList::MjpegRgb24},
    {"rotate_base", ModuleList::RotateBase},
    {"no_face_ae", ModuleList::NoFaceAe},
    {"face_tracking", ModuleList::FaceTracking},
    {"face_tracking_gpio", ModuleList::FaceTrackingGpio},
    {"no_restore", ModuleList::NoRestore},
    {"no_get_override", ModuleList::NoGetOverride},
    {"no_gain", ModuleList::NoGain},
    {"default_hue_saturation", ModuleList::DefaultHueSaturation},
    {"ptz_and_roll", ModuleList::PtzAndRoll},
    {"always_rotated", ModuleList::AlwaysRotated},
    {"roll", ModuleList::Roll},
    {"ptz", ModuleList::Ptz},
    {"focus_state_only", ModuleList::FocusStateOnly},
    {"iso_control", ModuleList::IsoControl},
    {"no_white_balance_control", ModuleList::NoWhiteBalanceControl},
    {"white_balance_control", ModuleList::WhiteBalanceControl},
    {"no_exposure_control", ModuleList::NoExposureControl},
    {"manual_exposure_classic", ModuleList::ManualExposureClassic},
    {"manual_exposure_extended", ModuleList::ManualExposureExtended},
    {"gray_mode_fd01", ModuleList::GrayModeFd01},
    {"blur_firmware", ModuleList::BlurFirmware},
    {"no_software_deflicker", ModuleList::NoSoftwareDeflicker},
    {"no_roi", ModuleList::NoRoi},
    {"no_roi_controls", ModuleList::NoRoiControls},
    {"roi_full_extent", ModuleList::RoiFullExtent},
    {"roi_padded_height", ModuleList::RoiPaddedHeight},
    {"roi_top_margin", ModuleList::RoiTopMargin},
    {"shutter_reset_c641", ModuleList::ShutterResetC641},
    {"shutter_reset_c648", ModuleList::ShutterResetC648},
    {"shutter_reset_c649", ModuleList::ShutterResetC649},
    {"cover_status_cd6e", ModuleList::CoverStatusCd6e},
    {"cover_status_cdc0", ModuleList::CoverStatusCdc0},
    {"ir_stop_preview", ModuleList::IrStopPreview},
    {"ir_square_frame", ModuleList::IrSquareFrame},
    {"eye_tracking", ModuleList::EyeTracking},
    {"face_auth_no_pass_through", ModuleList::FaceAuthNoPassThrough},
    {"blur_tuning_1", ModuleList::BlurTuning1},
    {"blur_tuning_3", ModuleList::BlurTuning3},
    {"blur_tuning_glass", ModuleList::BlurTuningGlass},
};
static_assert(std::size(kModuleLists) == static_cast<size_t>(ModuleList::Count));

constexpr Keyword<BiosList> kBiosLists[] = {
    {"no_denoise", BiosList::NoDenoise},
    {"hue_saturation", BiosList::HueSaturation},
    {"denoise", BiosList::Denoise},
    {"blur", BiosList::Blur},
    {"ecp", BiosList::Ecp},
    {"new_ecp", BiosList::NewEcp},
};

constexpr Keyword<EsdRecovery> kEsdLists[] = {
    {"esd_recovery_a", EsdRecovery::A},
    {"esd_recovery_b", EsdRecovery::B},
    {"esd_recovery_c", EsdRecovery::C},
};

constexpr size_t kMaxBiosPrefixLength = 4;
constexpr size_t kManufacturerTextLength = 7;

template <typename Meaning, size_t N>
std::optional<Meaning> Lookup(const Keyword<Meaning> (&keywords)[N], std::string_view text) {
    const auto found = std::ranges::find(keywords, text, &Keyword<Meaning>::text);
    return found != std::end(keywords) ? std::optional(found->meaning) : std::nullopt;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

// The trimmed fields of `text`; none if it is empty.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t end = std::min(text.find(separator, start), text.size());
        fields.push_back(Trim(text.substr(start, end - start)));
        start = end + 1;
    }
    return fields;
}

// `base` holds unless the text begins with "0x".
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, int base) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

std::optional<uint16_t> ParseId(std::string_view text) {
    return ParseNumber<uint16_t>(text, 16);
}

// An empty prefix would match every PC.
std::optional<std::wstring> ParseBiosPrefix(std::string_view text) {
    if (text.empty() || text.size() > kMaxBiosPrefixLength) {
        return std::nullopt;
    }
    return std::wstring(text.begin(), text.end());
}

// Adds all the entries of a line to the list that `key` names, or none.
template <typename Meaning, size_t N, typename Entry, typename Parser>
bool AppendEntries(const Keyword<Meaning> (&keywords)[N], std::array<std::vector<Entry>, N>& lists,
                   std::string_view key, std::string_view value, Parser parse) {
    const std::optional<Meaning> list = Lookup(keywords, key);
    if (!list) {
        return false;
    }
    std::vector<Entry> entries;
    for (const std::string_view field : Split(value, ',')) {
        const std::optional<Entry> entry = parse(field);
        if (!entry) {
            return false;
        }
        entries.push_back(*entry);
    }
    std::ranges::move(entries, std::back_inserter(lists[static_cast<size_t>(*list)]));
    return true;
}

// With the system's calls, not a C++ stream: docs/architecture.md says why. Empty if the file cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path) {
    const UniqueHandle file = OwnFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    while (file && ReadFile(file.get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        text.append(chunk, read);
    }
    return text;
}

}  // namespace

DeviceData DeviceData::Parse(std::string_view text) {
    using LineParser = bool (DeviceData::*)(std::string_view, std::string_view);
    static constexpr Keyword<LineParser> kSections[] = {
        {"[profiles]", &DeviceData::ParseProfile},
        {"[modules]", &DeviceData::ParseModuleList},
        {"[bios]", &DeviceData::ParseBiosList},
        {"[chip]", &DeviceData::ParseChipSetting},
    };
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    text.remove_prefix(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0);

    DeviceData data;
    LineParser parser = nullptr;
    int number = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++number;
        line = Trim(line.substr(0, line.find(';')));
        bool good = line.empty();
        if (line.starts_with('[')) {
            parser = Lookup(kSections, line).value_or(nullptr);
            good = parser != nullptr;
        } else if (const auto sides = Split(line, '='); parser && sides.size() == 2) {
            good = (data.*parser)(sides[0], sides[1]);
        }
        if (!good) {
            DbgPrint("<DMFT> CvDMFT.devices.ini: line %d is bad, skipped\n", number);
        }
    }
    return data;
}

DeviceData DeviceData::Load() {
    std::filesystem::path path = ModulePath(g_hModule);
    if (path.empty()) {
        return {};
    }
    return Parse(ReadWholeFile(path.replace_filename(L"CvDMFT.devices.ini")));
}

CustomizationProfile DeviceData::LookupCustomization(UsbId id) const {
    const auto row = std::ranges::find(m_profiles, id, &CustomizationTableEntry::id);
    return row != m_profiles.end() ? row->profile : CustomizationProfile{};
}

bool DeviceData::Lists(ModuleList list, UsbId id, std::optional<uint16_t> revision) const {
    return std::ranges::any_of(m_modules[static_cast<size_t>(list)], [&](const ModuleEntry& entry) {
        return entry.vendor.value_or(id.vendor) == id.vendor && entry.product == id.product &&
               (!entry.revision || entry.revision == revision);
    });
}

std::optional<EsdRecovery> DeviceData::EsdRecoveryFor(uint16_t chipProduct) const {
    for (const auto& [name, recovery] : kEsdLists) {
        if (std::ranges::count(m_esdChips[static_cast<size_t>(recovery)], chipProduct) != 0) {
            return recovery;
        }
    }
    return std::nullopt;
}

// "VENDOR:PRODUCT" or "VENDOR:PRODUCT:REVISION"; the vendor may be "*".
std::optional<DeviceData::ModuleEntry> DeviceData::ParseModule(std::string_view text) {
    const auto fields = Split(text, ':');
    if (fields.size() != 2 && fields.size() != 3) {
        return std::nullopt;
    }
    const auto vendor = ParseId(fields[0]);
    const auto product = ParseId(fields[1]);
    const auto revision = fields.size() == 3 ? ParseId(fields[2]) : std::nullopt;
    if ((!vendor && fields[0] != "*") || !product || (fields.size() == 3 && !revision)) {
        return std::nullopt;
    }
    return ModuleEntry{vendor, *product, revision};
}

bool DeviceData::ParseProfile(std::string_view key, std::string_view value) {
    const auto camera = ParseModule(key);
    const auto fields = Split(value, ',');
    if (!camera || !camera->vendor || camera->revision || fields.size() != 2) {
        return false;
    }
    const auto customerClass = ParseNumber<uint8_t>(fields[0], 10);
    const auto subFeatures = ParseNumber<uint32_t>(fields[1], 10);
    if (!customerClass || !subFeatures) {
        return false;
    }
    m_profiles.push_back(
        {{*camera->vendor, camera->product}, {static_cast<CustomerClass>(*customerClass), *subFeatures}});
    return true;
}

bool DeviceData::ParseModuleList(std::string_view key, std::string_view value) {
    return AppendEntries(kModuleLists, m_modules, key, value, ParseModule);
}

bool DeviceData::ParseBiosList(std::string_view key, std::string_view value) {
    return AppendEntries(kBiosLists, m_bios, key, value, ParseBiosPrefix);
}

bool DeviceData::ParseChipSetting(std::string_view key, std::string_view value) {
    if (key == "manufacturer" && value.size() == kManufacturerTextLength) {
        m_manufacturerText = value;
        return true;
    }
    if (const auto id = ParseId(value); id && (key == "usb_vendor" || key == "chip_vendor")) {
        (key == "usb_vendor" ? m_makerUsbVendor : m_makerChipVendor) = id;
        return true;
    }
    return AppendEntries(kEsdLists, m_esdChips, key, value, ParseId);
}

}  // namespace cvdmft
