#include "host/camera_model.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "util/text.h"

namespace cvdmft::host {
namespace {

constexpr uint16_t kUsbVendor = 0xF00D;

constexpr std::string_view kChipSection = R"(
[chip]
usb_vendor = C0DE
chip_vendor = F00D
manufacturer = Corvane
esd_recovery_a = 5801
esd_recovery_b = 5800
esd_recovery_c = 5802
)";

std::string Hex(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof(text), "%04X", value);
    return text;
}

std::wstring Widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

ExtensionControl RegionControl() {
    ExtensionControl region{ByteString(10)};
    // Top, left, bottom, right; exposure, white balance and focus can follow the region.
    region.maximum = {0, 0, 0, 0, 0x37, 0x04, 0x7F, 0x07, 0x0D, 0};
    return region;
}

ExtensionUnit FullExtendedUnit() {
    constexpr int64_t kAllSettled = 0x010101;
    return {
        {CRV_EXT_ISP_SPECIAL_EFFECT_CTL, NumberControl(2, 0, 0, 0xFF)},
        {CRV_EXT_EVCOM_CTL, NumberControl(2, 0, -2, 2)},
        {CRV_EXT_CTE_CTL, NumberControl(2, 4600, 2800, 6500, 10)},
        {CRV_EXT_AE_LOCK_CTL, NumberControl(1, 0, 0, 1)},
        {CRV_EXT_AWB_LOCK_CTL, NumberControl(1, 0, 0, 1)},
        {CRV_EXT_AF_LOCK_CTL, NumberControl(1, 0, 0, 1)},
        // The LEDs have their mode in the low byte and their power in the high one.
        {CRV_EXT_LED_TORCH_CTL, NumberControl(2, 0, 0, 0x6401, 0x0A01)},
        {CRV_EXT_LED_FLASH_CTL, NumberControl(2, 0, 0, 0x6415, 0x0A01)},
        {CRV_EXT_ISO_CTL, NumberControl(2, 1, 1, 0x00FF)},
        {CRV_EXT_PHOTO_SCENEMODE_CTL, NumberControl(2, 1, 1, 0x002F)},
        {CRV_EXT_MANUAL_FLASH_CAPTURE, NumberControl(1, 0, 0, 1)},
        {CRV_EXT_COLOR_ENABLE_CTL, NumberControl(1, 1, 0, 1)},
        {CRV_EXT_COVER_MODE_CTL, NumberControl(1, 0, 0, 3)},
        {CRV_EXT_LUMAVECT_IR_LED_CTL, NumberControl(2, 0, 0, 0x6403, 0x0101)},
        {CRV_EXT_PRIVACY_ENABLE_CTL, NumberControl(1, 0, 0, 1)},
        {CRV_EXT_ROI_MODE_CTL, NumberControl(1, 0, 0, 1)},
        {CRV_EXT_ROI_CTL, RegionControl()},
        {CRV_EXT_3ASTS_CTL, NumberControl(4, kAllSettled, 0, 0x040404)},
    };
}

CameraState UsualState() {
    CameraState state;
    state.cameraControls = {
        {kExposure.id, {-11, -2, 1, -6, kAuto | kManual}},
        {kFocus.id, {0, 250, 5, 50, kAuto | kManual}},
    };
    state.procAmpControls = {
        {kBrightness.id, {-64, 64, 1, 0}},
        {KSPROPERTY_VIDEOPROCAMP_CONTRAST, {0, 100, 1, 50}},
        {kHue.id, {-180, 180, 1, 0}},
        {kSaturation.id, {0, 100, 1, 64}},
        {kWhiteBalance.id, {2800, 6500, 10, 4600, kAuto | kManual}},
        {kGain.id, {0, 128, 1, 64}},
        {kPowerLine.id, {0, 3, 1, 2}},
    };
    state.extendedUnit = FullExtendedUnit();
    state.commandUnit = ExtensionUnit{{kVendorCommand.id, {ByteString(8)}}, {kVendorData.id, {ByteString(8)}}};
    return state;
}

std::vector<VideoType> UsualTypes(std::initializer_list<FormatCode> formats) {
    std::vector<VideoType> types;
    for (const FormatCode format : formats) {
        for (const FrameSize size : {FrameSize{640, 480}, {320, 240}, {1280, 720}, {1920, 1080}}) {
            types.push_back({format, size});
        }
    }
    return types;
}

CameraModel Usual(std::string name, uint16_t product) {
    CameraModel model;
    model.name = std::move(name);
    model.id = {kUsbVendor, product};
    model.state = UsualState();
    return model.WithStream(PINNAME_VIDEO_CAPTURE, UsualTypes({FormatCode::YUY2, FormatCode::MJPG}));
}

CameraModel Blurring(std::string name, uint16_t product, FormatCode format) {
    CameraModel model = Usual(std::move(name), product);
    model.state.chip.segmentation = 0;
    return model.OnPcListedIn("blur").WithTypes(UsualTypes({format}));
}

CameraModel Infrared(std::string name, uint16_t product) {
    CameraModel model = Usual(std::move(name), product);
    model.isSensorCamera = true;
    // With the LED control it would be the eye tracker's camera, which keeps YUY2.
    model.state.extendedUnit->erase(CRV_EXT_LUMAVECT_IR_LED_CTL);
    return model.WithTypes({{FormatCode::YUY2, {340, 374}}, {FormatCode::YUY2, {640, 480}}});
}

}  // namespace

ByteString LittleEndian(int64_t value, size_t length) {
    ByteString bytes(length);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(value);
        value >>= 8;
    }
    return bytes;
}

ExtensionControl NumberControl(size_t length, int64_t value, int64_t minimum, int64_t maximum, int64_t step) {
    return {LittleEndian(value, length), LittleEndian(minimum, length), LittleEndian(maximum, length),
            LittleEndian(step, length)};
}

CameraModel& CameraModel::WithProfile(int customerClass, uint32_t subFeatures) {
    profile = {static_cast<CustomerClass>(customerClass), subFeatures};
    return *this;
}

CameraModel& CameraModel::ListedIn(std::string moduleList) {
    moduleLists.push_back(std::move(moduleList));
    return *this;
}

CameraModel& CameraModel::OnPcListedIn(std::string biosList) {
    biosLists.push_back(std::move(biosList));
    return *this;
}

CameraModel& CameraModel::WithTypes(std::vector<VideoType> types) {
    streams.at(0).types = std::move(types);
    return *this;
}

CameraModel& CameraModel::WithStream(const GUID& category, std::vector<VideoType> types) {
    streams.push_back({streams.empty() ? 0 : streams.back().id + 1, category, std::move(types)});
    return *this;
}

std::array<std::wstring, 2> CameraModel::DeviceNames(bool ofPartner) const {
    const std::string number = isSensorCamera != ofPartner ? "2" : "0";
    return {Widen("VID_" + Hex(id.vendor) + "&PID_" + Hex(id.product) + "&MI_0" + number),
            Widen("6&2A4B1C3D&0&000" + number)};
}

std::wstring CameraModel::SymbolicLink() const {
    const auto [device, instance] = DeviceNames();
    const wchar_t* category =
        isSensorCamera ? L"{24e552d7-6523-47f7-a647-d3465bf1f5ca}" : L"{e5323777-f976-4f5b-9b55-b94699c46e44}";
    return L"\\\\?\\" + ToLower(L"usb#" + device + L'#' + instance) + L'#' + category + L"\\global";
}

std::string CameraModel::DeviceDataFile() const {
    const std::string usbId = Hex(id.vendor) + ':' + Hex(id.product);
    std::string text = deviceData + "\n[profiles]\n";
    if (profile) {
        text += usbId + " = " + std::to_string(profile->customerClass) + ", 0x" + Hex(profile->subFeatures) + '\n';
    }
    text += "[modules]\n";
    for (const std::string& list : moduleLists) {
        text.append(list).append(" = ").append(usbId).append("\n");
    }
    text += "[bios]\n";
    for (const std::string& list : biosLists) {
        text += list + " = K1AB\n";
    }
    return text.append(kChipSection);
}

const std::vector<CameraModel>& NamedCameras() {
    static const std::vector<CameraModel> cameras{
        Usual("plain", 0x0001),
        Usual("ptz", 0x0007).WithProfile(TAKA_CLASS),
        Usual("yuv", 0x0040).WithProfile(GENERAL_SUBSCRIBER, SUB_SkinBeautify),
        Usual("privacy", 0x0004).WithProfile(KESTRA_JAPAN_AIO_CLASS).OnPcListedIn("ecp"),
        Usual("denoise", 0x0008).WithProfile(BRANT_CLASS),
        Usual("flicker", 0x0010).WithProfile(GENERAL_SUBSCRIBER, SUB_AutoFlicker),
        Usual("tracking", 0x0020).ListedIn("face_tracking"),
        Blurring("blur", 0x0030, FormatCode::YUY2),
        Blurring("blur-mjpeg", 0x0033, FormatCode::MJPG).WithProfile(KESTRA_JAPAN_CLASS),
        Infrared("ir", 0x0050),
    };
    return cameras;
}

CameraModel NamedCamera(std::string_view name) {
    std::string names;
    for (const CameraModel& model : NamedCameras()) {
        if (model.name == name) {
            return model;
        }
        names += ' ' + model.name;
    }
    throw std::runtime_error("no camera is called '" + std::string(name) + "'; offered:" + names);
}

}  // namespace cvdmft::host
