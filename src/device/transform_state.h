// The state that a transform shares with its controller, controls, pins and processors, all of which it outlives.
// A plain member is written during initialisation only, unless its struct names the lock that guards it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/device_config.h"
#include "device/ext_unit.h"
#include "device/ir_cam.h"
#include "device/persistence_keys.h"
#include "device/roi_record.h"
#include "platform/camera_controls.h"
#include "util/com_ptr.h"
#include "util/face_box.h"
#include "util/lock.h"
#include "util/media_types.h"

namespace cvdmft {

// The ways to the camera. All but the source control may be missing.
struct CameraAccess {
    ComPtr<IKsControl> sourceControl;
    ComPtr<IAMVideoProcAmp> videoProcAmp;
    ComPtr<IAMCameraControl> cameraControl;
    CriticalSection vendorCommandLock;  // Held for the whole of each vendor command.
    std::unique_ptr<CCvdIRCam> vendorDevice;
    const CrvExtUnit* extUnit = nullptr;  // The controller's extended unit.
    FirmwareInfo firmware;
};

// The sizes of the last stream start.
struct StreamSizes {
    std::atomic<FrameSize> output;
    std::atomic<FrameSize> input;
    std::atomic<FrameSize> frame;  // Of the last output type that was set, whatever the state.
};

// What has been learnt of the restart markers in the camera's MJPEG frames.
struct JpegMarkerState {
    static constexpr uint32_t kNotLearnt = 0;
    static constexpr uint32_t kAbsent = 1;
    static constexpr uint32_t kPresent = 2;

    std::atomic<bool> m_convertFlags = false;  // A type change asks for it to be learnt again.
    std::atomic<uint32_t> m_JpegMarkerFlag = kNotLearnt;
    std::atomic<uint32_t> restartInterval = 0;
};

// Written by the face threads; readers take their copy under `lock`.
struct FaceState {
    // Each pin's thread writes the faces in the pixels of its own stream, and they stay when that stream ends, so
    // a frame of another size has none. Keeps the memory of `copy`, so that a frame need not allocate.
    void CopyFacesTo(std::vector<FaceBox>& copy, FrameSize frame) {
        const ScopedLock held(lock);
        if (frame == frameSize) {
            copy = faces;
        } else {
            copy.clear();
        }
    }

    CriticalSection lock;
    std::vector<FaceBox> faces;
    FrameSize frameSize;  // Of the frame that `faces` were found in.
    FaceBox m_lastROICoordinate;
    std::atomic<bool> m_bRoiValid = false;
};

struct PrivacyState {
    // The values of "PrivacyMode": what switches the privacy picture.
    static constexpr uint32_t kPalmMode = 1;
    static constexpr uint32_t kShutterMode = 2;
    static constexpr uint32_t kApplicationMode = 3;

    bool ecpMode = false;
    std::atomic<bool> shutterClosed = false;
    std::atomic<bool> lastShutterClosed = false;  // As stored when the stream started.
    std::atomic<uint32_t> modeInUse = 0;
    std::atomic<bool> setByApplication = false;
    // In ECP mode: the shutter demands the privacy picture on every pin, whatever the privacy control says.
    std::atomic<bool> shutterPicture = false;

    // Held for each poll of the cover sensor, so that the pins take turns. Taken before the property lock.
    CriticalSection lock;
};

struct PowerLineState {
    // The values of the power-line control. The camera has no automatic value and is sent kDisabled for it.
    static constexpr LONG kDisabled = 0;
    static constexpr LONG k50Hz = 1;
    static constexpr LONG k60Hz = 2;
    static constexpr LONG kAuto = 3;

    static constexpr bool IsFrequency(int64_t value) { return value == k50Hz || value == k60Hz; }

    uint32_t defaultValue = 0;
    std::atomic<bool> disabled = false;
    std::atomic<bool> softwareDeflickerOn = false;
    std::atomic<bool> deflickerRequested = false;
    std::atomic<bool> deflickerRefresh = false;
};

// Guarded by TransformState::propertyLock.
struct OrientationState {
    uint32_t mirrorFlipBits = 0;
    uint32_t rotationIndex = 0;
    uint32_t lastRequestedRotation = 0;
};

// What the extended camera controls keep. Guarded by TransformState::propertyLock.
struct ExtendedControlState {
    static constexpr uint64_t kAutoFlags = KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_AUTO;
    static constexpr uint64_t kAutoFocusFlags =
        KSCAMERA_EXTENDEDPROP_FOCUS_CONTINUOUS | KSCAMERA_EXTENDEDPROP_FOCUS_RANGE_FULLRANGE;
    static constexpr double kExposureTimeNotRead = 100.0;

    // Times are in units of 100 ns.
    struct Exposure {
        uint64_t flags = kAutoFlags;
        double time = kExposureTimeNotRead;
        uint32_t m_exMin = 0;
        uint32_t m_exMax = 10000;
        uint32_t m_exStep = 1;
    } exposure;

    struct Focus {
        uint64_t flags = kAutoFocusFlags;
        uint32_t m_focusMin = 100;
        uint32_t m_focusMax = 10000;
        uint32_t m_focusStep = 1;
        uint32_t value = 0;
        uint32_t state = KSCAMERA_EXTENDEDPROP_FOCUSSTATE_UNINITIALIZED;
        bool pending = false;  // A focus region was applied and the state has not been asked for since.
    } focus;

    struct WhiteBalance {
        uint64_t flags = kAutoFlags;
        uint32_t m_wbMin = 2800;
        uint32_t m_wbMax = 6500;
        uint32_t m_wbStep = 10;
        uint32_t mode = KSCAMERA_EXTENDEDPROP_WHITEBALANCE_TEMPERATURE;
        uint32_t temperature = 2800;
        uint32_t preset = KSCAMERA_EXTENDEDPROP_WBPRESET_CLOUDY;
    } whiteBalance;

    // The wait for automatic exposure, focus or white balance to settle.
    struct Convergence {
        bool busy = false;
        uint32_t pollCount = 0;
    } convergence;

    struct Light {
        uint64_t flags = 0;
        uint32_t power = 0;
    } flash, torch;

    struct Iso {
        uint64_t flags = KSCAMERA_EXTENDEDPROP_ISO_AUTO;
        uint32_t minimum = 50;
        uint32_t maximum = 6400;
        uint32_t current = 0;
        uint32_t mode = 1;
    } iso;

    uint64_t sceneFlags = KSCAMERA_EXTENDEDPROP_SCENEMODE_AUTO;

    uint32_t roiCapabilities = KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_FLAGS_ASYNC |
                               KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_FLAGS_AUTO |
                               KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_FLAGS_MANUAL;
    // The last accepted regions, from their control header on; at first a header without controls.
    std::vector<uint8_t> roiPayload = {
        sizeof(KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROLHEADER), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};

struct TransformState : DeviceIdentity {
    bool IsModule(ModuleList list) const { return deviceData.Lists(list, usbId, camera.firmware.revision); }

    // The region that stands for all of a frame of this size, without automatic controls.
    RoiRecord WholeFrameRegion(FrameSize size) const;

    DeviceData deviceData;
    CameraAccess camera;
    // In upper case, as opening the keys leaves it.
    std::wstring devicePath;
    PersistenceKeys keys;

    bool isSensorCamera = false;
    bool m_bCoverSensorWatched = false;  // The PC takes part in the privacy control: the cover sensor is watched.
    bool m_bSupportBgBlur = false;
    bool m_bSupportSkinBT = false;
    bool m_bEnableFaceTracking = false;
    bool defaultHueSaturation = false;
    bool blurFirmware = false;  // The firmware needs a chip write whenever blur or face authentication changes.
    std::array<uint32_t, 7> denoiseSensorLevels{};

    std::atomic<bool> streaming = false;      // Between the begin-streaming and end-streaming messages.
    std::atomic<bool> streamStarted = false;  // From an output type change until that output stops.
    std::atomic<uint32_t> m_bBgBlurProperty_Ctrl = 0;
    std::atomic<uint32_t> m_bSkinBTProperty_Ctrl = 0;
    std::atomic<bool> m_bIsMetroAP = false;
    std::atomic<bool> m_bIsPhotoMode = false;
    std::atomic<bool> manualExposure = false;

    StreamSizes sizes;
    JpegMarkerState jpegMarker;
    FaceState face;
    PrivacyState privacy;
    PowerLineState powerLine;

    // Serialises all calls into the property objects. The frame road takes it with its pin's lock held, so
    // whoever holds it takes no pin lock and does not sleep.
    CriticalSection propertyLock;
    OrientationState orientation;
    ExtendedControlState controls;
};

}  // namespace cvdmft
