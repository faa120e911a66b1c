#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "device/device_data.h"
#include "util/format_code.h"
#include "util/frame_size.h"

namespace cvdmft {

// A size or rate that an output pin offers in place of one that the camera delivers.
struct ResMapPair {
    struct Record {
        FormatCode format = FormatCode::Unknown;
        FrameSize size;
        uint32_t rateNumerator = 0;
        uint32_t rateDenominator = 0;

        bool operator==(const Record&) const = default;
    };

    Record native;
    Record offered;
};

// What the customization decides for a camera. Fixed after initialisation, but for the atomic member.
struct DeviceConfig {
    // The types that the output pins offer.
    bool PhotoPin = true;
    bool DisableStillPin = false;
    bool RGB24Output = true;
    bool NV12Output = false;
    bool YUVOnly = false;
    bool L8Output = false;
    bool MJPEGRGB24 = false;
    bool HideIR = false;
    std::vector<ResMapPair> ResMap;

    // Orientation.
    bool flipMirrorCapable = false;
    bool IvraProper = false;
    bool MirrorFlipInvert = false;
    uint32_t MirrorFlipBase = 0;
    uint32_t RotateBase = 0;

    // Processing.
    bool TNREnable = false;
    uint32_t TNRLevel = 8;
    int32_t denoiseMode = 0;
    bool AutoFlicker = false;
    bool SkinBeautify = false;
    uint32_t LedMode = 0;
    uint32_t ShowFaceROI = 0;
    std::atomic<uint32_t> EnableFaceAE = 0;  // The frame road refreshes it from the registry.

    bool useSystemDecoder = false;
    bool alwaysResize = false;  // Every conversion goes through ResizeImage; also selects privacy image set 1.
    bool detectFrameStop = false;
    bool fullExtentRoi = false;  // The camera's whole-frame region ends at the size, not one short of it.
    bool noGain = false;
    bool faceTrackingByGpio = false;
};

// Which camera a transform serves, and how.
struct DeviceIdentity {
    UsbId usbId;
    CustomizationProfile profile;
    DeviceConfig m_deviceConfig;
};

}  // namespace cvdmft
