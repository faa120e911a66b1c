// What a simulated camera is made of. Take a named one and change what matters.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_data.h"
#include "host/controls.h"
#include "host/frame.h"

namespace cvdmft::host {

struct ClassicControl {
    LONG minimum = 0;
    LONG maximum = 0;
    LONG step = 1;
    LONG defaultValue = 0;
    ULONG capabilities = kManual;
    LONG value = defaultValue;
    ULONG flags = capabilities & kAuto ? kAuto : kManual;
};

// A control of an extension unit; its length is that of `value`. Numbers are little-endian.
struct ExtensionControl {
    ByteString value{};
    ByteString minimum = ByteString(value.size());
    ByteString maximum = ByteString(value.size());
    ByteString step = ByteString(value.size());
    ByteString defaultValue = value;
    ULONG access = KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_SET;
};

ByteString LittleEndian(int64_t value, size_t length);
ExtensionControl NumberControl(size_t length, int64_t value, int64_t minimum, int64_t maximum, int64_t step = 1);

using ExtensionUnit = std::map<ULONG, ExtensionControl>;

// The controller chip behind the vendor-command unit.
struct Chip {
    uint16_t vendor = 0xF00D;
    uint16_t product = 0x5800;  // Restarted by recovery B; 0x5801 by A, 0x5802 by C.
    uint16_t revision = 0x0100;
    std::string manufacturer = "Corvane";
    // By bank << 16 | address; what is not listed reads 0. The hardware version is the word at 0xFE21.
    std::map<uint32_t, uint8_t> memory{{0xFE21, 0x34}, {0xFE22, 0x12}};
    // Empty: the chip refuses the background-segmentation commands.
    std::optional<uint8_t> segmentation;
    uint8_t irOff = 0;
    uint16_t irInfo = 0;
    FrameSize irSize{340, 374};
    uint8_t irFormat = 1;
    uint8_t uvTagMode = 0;
};

// What requests read and change. Whatever is missing here, the camera does not have.
struct CameraState {
    std::map<ULONG, ClassicControl> cameraControls;
    std::map<ULONG, ClassicControl> procAmpControls;
    std::optional<CameraRegionOfInterest> standardRoi;
    std::optional<ExtensionUnit> extendedUnit;
    std::optional<ExtensionUnit> commandUnit;
    std::optional<ExtensionUnit> thirdUnit;
    Chip chip;
};

struct StreamModel {
    DWORD id = 0;
    GUID category = PINNAME_VIDEO_CAPTURE;
    std::vector<VideoType> types{};
};

struct CameraModel {
    std::string name;
    UsbId id;
    bool isSensorCamera = false;
    std::vector<StreamModel> streams;
    CameraState state;
    // Those of IAMCameraControl, IAMVideoProcAmp, IKsTopologyInfo and the rest that the source is to deny.
    std::vector<IID> missingInterfaces;

    // What CvDMFT.devices.ini says: the camera's profile, the keys of [modules] that list it, the keys of [bios]
    // that list its PC, and any further text, which comes first in the file.
    std::optional<CustomizationProfile> profile;
    std::vector<std::string> moduleLists;
    std::vector<std::string> biosLists;
    std::string deviceData;

    // The PC that it is built into. Without the hardware key its settings go to the user's software key.
    std::wstring biosVendor = L"Kestra";
    std::wstring biosVersion = L"K1AB0123";
    bool hasHardwareKey = true;

    CameraModel& WithProfile(int customerClass, uint32_t subFeatures = 1);
    CameraModel& ListedIn(std::string moduleList);
    CameraModel& OnPcListedIn(std::string biosList);
    // The types of the first stream.
    CameraModel& WithTypes(std::vector<VideoType> types);
    // A further stream, with the next id.
    CameraModel& WithStream(const GUID& category, std::vector<VideoType> types = {VideoType{}});

    // "VID_F00D&PID_0001&MI_00" and the instance; the partner is the other of the colour and the IR interface.
    std::array<std::wstring, 2> DeviceNames(bool ofPartner = false) const;
    std::wstring SymbolicLink() const;
    std::string DeviceDataFile() const;
};

// plain, ptz, yuv, privacy, denoise, flicker, tracking, blur, blur-mjpeg and ir. Each has one stream, with id 0:
// YUY2 and MJPG at 640x480, 320x240, 1280x720 and 1920x1080 (blur: only YUY2; blur-mjpeg: only MJPG; ir: YUY2 at
// 340x374 and 640x480). Each has the usual classic controls, the extended unit with all its controls and the
// vendor-command unit; none has the standard region of interest or the third unit.
const std::vector<CameraModel>& NamedCameras();
// Throws for an unknown name.
CameraModel NamedCamera(std::string_view name);

}  // namespace cvdmft::host
