// The blur engine as the rest of the transform sees it, with the user's choice of background kept in the registry.
#pragma once

#include <cstdint>
#include <span>

#include "blur/engine/bg_blur.h"
#include "device/device_data.h"
#include "platform/win32.h"
#include "util/face_box.h"
#include "util/lock.h"

namespace cvdmft {

// Any thread may call. The calls run one at a time, so a new mode takes effect between two frames.
class CBlurAlgorithm {
public:
    // The key is borrowed for the object's life and may be null.
    CBlurAlgorithm(HKEY registryKey, UsbId camera, const DeviceData& deviceData);
    ~CBlurAlgorithm();

    // Starts a stream: reads the tuning file and restores the stored mode.
    void ChangeMediaType(uint32_t width, uint32_t height);

    // Rewrites a YUY2 frame of width * height * 2 bytes in place, and gives true if the caller must drop it.
    // `frameIndex` and `illumination` are the Flags and Reserved words of the frame's illumination metadata. Only
    // the first face counts, and only if `roiValid`. A frame that no stream was started for passes untouched.
    bool DoBgBlur(uint8_t* frame, uint32_t width, uint32_t height, int32_t frameIndex, uint32_t illumination,
                  bool roiValid, std::span<const FaceBox> faces);
    // With the illumination of the previous call.
    bool DoBgBlur(uint8_t* frame, uint32_t width, uint32_t height, int32_t frameIndex, bool roiValid,
                  std::span<const FaceBox> faces);

    // The mode is a blur::BlurControlMode. Any value is stored, but only those of an effect change the picture.
    uint32_t GetBlurControlData() const;
    void SetBlurControlData(uint32_t mode);

private:
    const HKEY m_registryKey;
    const blur::CameraModule m_camera;

    mutable CriticalSection m_lock;  // Guards all below. No other lock is taken under it.
    blur::BgBlurHandle m_handle;
    blur::BgBlurFrame m_frame;
    uint32_t m_blurControlMode = static_cast<uint32_t>(blur::BlurControlMode::kBlur);  // Until the engine starts.
};

}  // namespace cvdmft
