// What is known about particular cameras and PCs: the content of CvDMFT.devices.ini. See docs/device-data.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvdmft {

struct UsbId {
    uint16_t vendor = 0;
    uint16_t product = 0;

    bool operator==(const UsbId&) const = default;
};

// The customer class (MAIN_SUBSCRIBER). Any other value is treated as the general class.
enum CustomerClass : uint8_t {
    GENERAL_SUBSCRIBER = 0,
    JV_DRAVION_CLASS = 1,
    KM_DRAVION_CLASS = 2,
    KESTRA_JAPAN_CLASS = 3,
    KESTRA_JAPAN_AIO_CLASS = 4,
    KESTRA_JAPAN_AIO_CLASS_2 = 5,
    KESTRA_SHANGHAI_CLASS = 6,
    TAKA_CLASS = 7,
    BRANT_CLASS = 8,
    PERIOT_CLASS = 10,
};

// The sub-feature bits (SUBSCRIBER_SUBCLASS). Which of them count depends on the class.
enum SubFeature : uint32_t {
    SUB_AddPhotoPin = 0x2,
    SUB_NoPhotoPin = 0x4,
    SUB_VGA = 0x8,  // The power line can only be set to 50 or 60 Hz.
    SUB_HideIR = 0x10,
    SUB_TNR10 = 0x20,
    SUB_TNRSetD = 0x40,
    SUB_TNR40 = 0x80,
    SUB_AutoFlicker = 0x100,
    SUB_SkinBeautify = 0x400,
    SUB_NoRGB = 0x800,
    SUB_ModuleMaker1 = 0x1000,
    SUB_ModuleMaker2 = 0x2000,
    SUB_ModuleMaker3 = 0x4000,
    SUB_KeResMap = 0x8000,
    SUB_LedMode = 0x10000,
    SUB_IvraProper = 0x20000,
    SUB_RGB = 0x40000,
    SUB_NoTNR = 0x80000,
    SUB_TNRSetC = 0x100000,
    SUB_TNRSetB = 0x200000,
    SUB_TNR40Alternative = 0x400000,
    SUB_NarrowControls = 0x800000,
    SUB_Resize = 0x4000000,  // Also gives a camera of the general class the privacy picture.
    SUB_TNR18 = SUB_TNRSetB | SUB_TNRSetC | SUB_TNRSetD,
};

// The default is the profile of a camera that is not listed.
struct CustomizationProfile {
    CustomerClass customerClass = GENERAL_SUBSCRIBER;
    uint32_t subFeatures = 1;

    bool Has(uint32_t anyOf) const { return (subFeatures & anyOf) != 0; }
    uint64_t Word() const { return uint64_t{customerClass} << 32 | subFeatures; }
};

struct CustomizationTableEntry {
    UsbId id;
    CustomizationProfile profile;
};

// The camera modules that get a treatment of their own.
enum class ModuleList {
    // Streams and configuration.
    NoStillPin,
    DisableStillPin,
    Tnr40,
    Vga,
    Renamed,
    L8Output,
    YuvOnly,
    MjpegRgb24,
    RotateBase,
    NoFaceAe,
    FaceTracking,
    FaceTrackingGpio,
    // Controls.
    NoRestore,
    NoGetOverride,
    NoGain,
    DefaultHueSaturation,
    PtzAndRoll,
    AlwaysRotated,
    Roll,
    Ptz,
    FocusStateOnly,
    IsoControl,
    NoWhiteBalanceControl,
    WhiteBalanceControl,
    NoExposureControl,
    ManualExposureClassic,
    ManualExposureExtended,
    GrayModeFd01,
    BlurFirmware,
    NoSoftwareDeflicker,
    // Regions of interest.
    NoRoi,
    NoRoiControls,
    RoiFullExtent,
    RoiPaddedHeight,
    RoiTopMargin,
    // The shutter.
    ShutterResetC641,
    ShutterResetC648,
    ShutterResetC649,
    CoverStatusCd6e,
    CoverStatusCdc0,
    // IR cameras.
    IrStopPreview,
    IrSquareFrame,
    EyeTracking,
    FaceAuthNoPassThrough,
    // The variant of the blur's default tuning.
    BlurTuning1,
    BlurTuning3,
    BlurTuningGlass,
    Count,
};

// The PCs that get a treatment of their own, by the start of their BIOS version.
enum class BiosList { NoDenoise, HueSaturation, Denoise, Blur, Ecp, NewEcp, Count };

// The chip writes that restart a stalled camera.
enum class EsdRecovery { A, B, C, Count };

// Not changed once it is read, so any thread may ask.
class DeviceData {
public:
    // A bad line is traced with its number and skipped.
    static DeviceData Parse(std::string_view text);
    // Reads the file beside this module; empty lists if there is none.
    static DeviceData Load();

    CustomizationProfile LookupCustomization(UsbId id) const;

    // An entry that names a firmware revision matches only when that revision is given.
    bool Lists(ModuleList list, UsbId id, std::optional<uint16_t> revision = std::nullopt) const;

    const std::vector<std::wstring>& BiosPrefixes(BiosList list) const { return m_bios[static_cast<size_t>(list)]; }

    bool IsMakersUsbVendor(uint16_t vendor) const { return m_makerUsbVendor == vendor; }
    bool IsMakersChipVendor(uint16_t vendor) const { return m_makerChipVendor == vendor; }
    // What the maker's chips answer to the qualify command; empty if it is not configured.
    const std::string& ManufacturerText() const { return m_manufacturerText; }
    std::optional<EsdRecovery> EsdRecoveryFor(uint16_t chipProduct) const;

private:
    struct ModuleEntry {
        std::optional<uint16_t> vendor;
        uint16_t product = 0;
        std::optional<uint16_t> revision;
    };

    static std::optional<ModuleEntry> ParseModule(std::string_view text);

    bool ParseProfile(std::string_view key, std::string_view value);
    bool ParseModuleList(std::string_view key, std::string_view value);
    bool ParseBiosList(std::string_view key, std::string_view value);
    bool ParseChipSetting(std::string_view key, std::string_view value);

    std::vector<CustomizationTableEntry> m_profiles;
    std::array<std::vector<ModuleEntry>, static_cast<size_t>(ModuleList::Count)> m_modules;
    std::array<std::vector<std::wstring>, static_cast<size_t>(BiosList::Count)> m_bios;
    std::array<std::vector<uint16_t>, static_cast<size_t>(EsdRecovery::Count)> m_esdChips;
    std::optional<uint16_t> m_makerUsbVendor;
    std::optional<uint16_t> m_makerChipVendor;
    std::string m_manufacturerText;
};

}  // namespace cvdmft
