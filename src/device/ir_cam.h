#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/device_data.h"
#include "device/ext_unit.h"
#include "device/vendor_command.h"

namespace cvdmft {

struct IrResolution {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
};

// The camera's controller chip: its vendor commands, and the LED state that it stamps into IR frames.
// Any thread may call. An output is left as it was when its command fails.
class CCvdIRCam {
public:
    // How a frame's bytes are laid out, for GetIRLEDFlag.
    static constexpr uint32_t kFrameYUY2 = 0x32595559;
    static constexpr uint32_t kFrameL8 = 0x384C0000;
    static constexpr uint32_t kFrameOther = 0xFFFFFFFF;

    static constexpr uint16_t kLedOn = 0x8000;
    static constexpr uint16_t kLedOff = 0x4000;

    // `commandLock` is shared by everything that commands this camera, and outlives the object.
    CCvdIRCam(IKsControl* control, CriticalSection& commandLock, std::wstring devicePath = {});
    ~CCvdIRCam();

    // library/ir_cam_further.cpp
    // A chip with no camera behind it: every command fails without touching anything.
    CCvdIRCam();
    // Queries that every chip answers alike, so they send nothing.
    uint32_t ReservedCount() const;
    bool ReservedFlagA() const;
    bool ReservedFlagB() const;
    uint32_t ReservedValueA() const;
    uint32_t ReservedValueB() const;

    HRESULT XMemWrite(uint16_t addressHigh, uint16_t addressLow, uint8_t value) const;
    HRESULT XMemWrite16(uint16_t address, uint8_t value) const { return XMemWrite(0, address, value); }
    HRESULT XMemRead(uint16_t addressHigh, uint16_t addressLow, uint8_t& value) const;

    HRESULT GetHwVer(uint16_t& version) const;
    // During initialisation only.
    HRESULT GetFWInfo_VendorCmd();
    const FirmwareInfo& Firmware() const { return m_firmware; }
    bool IsCvdDev(std::string_view manufacturerText) const;
    HRESULT GetVidPid(UsbId& id) const;

    bool HasThirdXU() const { return m_thirdUnit != nullptr; }
    bool IsSupportIR() const;
    void EnableIRMode(bool on) const;
    HRESULT GetIRInfo(uint16_t& info) const;
    HRESULT GetIRResolution(IrResolution& resolution) const;
    HRESULT IsSupportUVTag(uint32_t& mode) const;
    HRESULT IsMJPEGSupportUVTag(IrResolution& resolution, uint32_t& mode) const;

    bool IsSupportBlurControl() const;
    HRESULT SetBGSeg(uint8_t on) const;
    HRESULT GetBGSeg(uint8_t& on) const;

    uint16_t GetIRLEDFlag(std::span<const uint8_t> frame, uint32_t frameCode) const;
    uint16_t GetIRLEDFlag_UVtag(std::span<const uint8_t> frame) const;
    static uint16_t GetIRLEDFlag_Ytag(std::span<const uint8_t> frame, uint32_t frameCode);

    // One IR module needs its preview stopped for a few frames when its LED is switched. Arm marks the module;
    // Begin, if armed, sends the chip writes; it ends when the frame count, 1 then, reaches 5, or by StopIRPreview.
    void ArmStopPreviewWorkaround() { m_workaroundArmed = true; }
    void BeginStopPreviewWorkaround();
    void CountWorkaroundFrame();
    HRESULT StopIRPreview() const;

private:
    std::unique_ptr<CrvExtUnit> m_commandUnit;
    std::unique_ptr<CrvExtUnit> m_extendedUnit;
    std::unique_ptr<CrvExtUnit> m_thirdUnit;
    VendorChannel m_channel;
    std::wstring m_devicePath;
    FirmwareInfo m_firmware;
    uint32_t m_uvTagMode = 0;
    std::atomic<bool> m_workaroundArmed = false;
    std::atomic<uint32_t> m_workaroundFrames = 0;
};

}  // namespace cvdmft
