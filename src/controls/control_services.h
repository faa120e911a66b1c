#pragma once

#include <cstdint>
#include <string_view>

#include "device/roi_record.h"
#include "device/transform_state.h"

namespace cvdmft {

class CBaseVideoProcessor;

// What the controllers and the property handlers need of their transform, which outlives them.
class IControlServices {
public:
    virtual TransformState& State() = 0;

    // The processor of that name on the first output pin, or null.
    virtual CBaseVideoProcessor* FirstPinProcessor(std::string_view name) = 0;

    virtual HRESULT GetFWInfo_VendorCmd() = 0;
    virtual HRESULT cmdXMemWrite(uint16_t bank, uint16_t address, uint8_t value) = 0;
    virtual HRESULT SetGrayMode(int32_t colorEnable) = 0;

    virtual bool HasROIControl() = 0;
    // `roiMode` is sent by SetCur and read by the other requests.
    virtual void ROIControl(RoiRequest request, RoiRecord& region, bool& roiMode) = 0;
    // From the output's resolution to the camera's.
    virtual RoiRecord ConvertRegion(const RoiRecord& region) = 0;

    virtual uint32_t GetMirrorFlip() = 0;
    virtual void SetMirrorFlip(uint32_t bits) = 0;
    virtual uint32_t SetRotate(uint32_t quarterTurns) = 0;

    virtual bool SupportPrivacyEnableCtl() = 0;
    virtual HRESULT SetPrivacyEnableCtrl(int32_t value) = 0;
    virtual bool SupportManualFlashCaptureCtl() = 0;

    virtual void AELockCB(bool lock) = 0;
    virtual void AFLockCB(bool lock) = 0;
    virtual void AWBLockCB(bool lock) = 0;

    virtual bool PollFlickerRequest() = 0;

protected:
    ~IControlServices() = default;
};

}  // namespace cvdmft
