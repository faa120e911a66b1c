// The transform's own commands to the camera's chip.
#include "transform/cvdmft.h"

namespace cvdmft {
namespace {

constexpr uint16_t kFaceTrackingGpioAddress = 0xC10C;

// A bit of chip memory that takes the colour out of the picture.
struct GrayBit {
    uint16_t address;
    uint8_t mask;
    const char* readFailure;
    const char* writeFailure;
};

constexpr GrayBit kGrayBitFd01{0xFD01, 0x04, "0 cmdXMemRead get fail", "1 cmdXMemWrite set fail"};
constexpr GrayBit kGrayBit8002{0x8002, 0x10, "4 cmdXMemRead get fail", "5 cmdXMemWrite set fail"};

HRESULT SetGrayBit(const VendorChannel& chip, const GrayBit& bit, bool gray) {
    uint8_t value = 0;
    const HRESULT hr = chip.ReadMemory({0, bit.address}, value, {kMemoryReadFailure.command, bit.readFailure});
    if (FAILED(hr)) {
        return hr;
    }
    value = static_cast<uint8_t>(gray ? value | bit.mask : value & ~bit.mask);
    return chip.WriteMemory({0, bit.address}, value, {kMemoryWriteFailure.command, bit.writeFailure});
}

// These chips need the byte at 0xFE96 written back after the change.
HRESULT SetGuardedGrayBit(const VendorChannel& chip, bool gray) {
    constexpr ChipAddress kGuard{0, 0xFE96};
    uint8_t guard = 0;
    HRESULT hr = chip.ReadMemory(kGuard, guard, {kMemoryReadFailure.command, "2 cmdXMemRead get fail"});
    if (SUCCEEDED(hr)) {
        hr = SetGrayBit(chip, kGrayBit8002, gray);
    }
    return FAILED(hr) ? hr : chip.WriteMemory(kGuard, guard, {kMemoryWriteFailure.command, "6 cmdXMemWrite set fail"});
}

HRESULT SetChipGray(const VendorChannel& chip, bool gray, bool alwaysFd01) {
    constexpr VendorCmdBlock kSensorEffectBlock{.commandClass = 1, .opcode = 0x8F, .length = 1};
    constexpr uint8_t kGrayEffect = 0x81;

    uint16_t version = 0;
    HRESULT hr = chip.Write(kSensorEffectBlock, gray ? kGrayEffect : 0, {"cmdSetSnrEffect fail", "SetSnrEffect fail"});
    if (SUCCEEDED(hr)) {
        hr = chip.ReadHardwareVersion(version, {"GetHwVer SetCmd fail", "GetHwVer Get fail"});
    }
    if (FAILED(hr)) {
        return hr;
    }
    DbgPrint("<DMFT> GetHwVer 0x%04X\n", version);
    return alwaysFd01 || (version & 0xF0F0) == 0x4000 ? SetGrayBit(chip, kGrayBitFd01, gray)
                                                      : SetGuardedGrayBit(chip, gray);
}

}  // namespace

HRESULT CCvDMFT::cmdXMemRead(uint16_t bank, uint16_t address, uint8_t& value) {
    return m_vendorCommandUnit ? Chip().ReadMemory({bank, address}, value) : E_NOTIMPL;
}

HRESULT CCvDMFT::cmdXMemWrite(uint16_t bank, uint16_t address, uint8_t value) {
    return m_vendorCommandUnit ? Chip().WriteMemory({bank, address}, value) : E_NOTIMPL;
}

HRESULT CCvDMFT::GetFWInfo_VendorCmd() {
    const TraceScope trace("CCvDMFT::GetFWInfo_VendorCmd");
    return Chip().ReadFirmwareInfo(m_state.camera.firmware);
}

bool CCvDMFT::GetFaceTrackingGpio() {
    uint8_t status = 0;
    if (FAILED(cmdXMemRead(kFaceTrackingGpioAddress, status))) {
        return false;
    }
    DbgPrint("<DMFT> Face Tracking GPIO status = %x\n", status);
    if (status != 0) {
        DbgPrint("<DMFT> Face Tracking GPIO return TRUE\r\n");
    }
    return status != 0;
}

HRESULT CCvDMFT::SetGrayMode(int32_t colorEnable) {
    const TraceScope trace("CCvDMFT::SetGrayMode");
    if (HasControl(m_extendedUnit.get(), CRV_EXT_COLOR_ENABLE_CTL)) {
        const HRESULT hr =
            m_extendedUnit->SetControlValue(CRV_EXT_COLOR_ENABLE_CTL, static_cast<uint64_t>(colorEnable));
        if (FAILED(hr)) {
            DbgPrint("<DMFT> CRV_EXT_COLOR_ENABLE_CTL fail, hr=0x%08X\n", hr);
        }
        return hr;
    }
    return m_vendorCommandUnit ? SetChipGray(Chip(), colorEnable == 0, m_state.IsModule(ModuleList::GrayModeFd01))
                               : E_NOTIMPL;
}

}  // namespace cvdmft
