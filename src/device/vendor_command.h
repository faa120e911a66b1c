// The command protocol of the camera's controller chip, over two controls of the vendor-command unit.
#pragma once

#include <array>
#include <cstdint>

#include "device/ext_unit.h"
#include "util/lock.h"

namespace cvdmft {

struct VendorCmdBlock {
    uint8_t commandClass = 0;
    uint8_t opcode = 0;
    uint16_t argument = 0;
    uint8_t length = 0;
    uint8_t reserved = 0;
    uint16_t bank = 0;
};
static_assert(sizeof(VendorCmdBlock) == 8);

using VendorData = std::array<uint8_t, 8>;

// What the trace says when the command step or the data step of a command fails.
struct VendorFailureTexts {
    const char* command;
    const char* data;
};

inline constexpr VendorFailureTexts kMemoryReadFailure{"0 cmdXMemRead SetCmd fail", "0 cmdXMemRead get fail"};
inline constexpr VendorFailureTexts kMemoryWriteFailure{"0 cmdXMemWrite SetCmd fail", "0 cmdXMemWrite set fail"};

struct ChipAddress {
    uint16_t bank = 0;
    uint16_t address = 0;
};

// One firmware needs 0 here while blur or face authentication is on, and 1 otherwise.
inline constexpr ChipAddress kBlurFirmwareRegister{0x2000, 0x3F04};

struct FirmwareInfo {
    uint16_t m_dwICVid = 0;
    uint16_t chipProductId = 0;
    uint16_t revision = 0;
};

// Sends whole commands under the camera's command lock. After a failed step it sends the idle block, traces the
// failure and leaves the output as it was. Without a unit a command fails with E_FAIL (ReadFirmwareInfo: E_NOTIMPL).
class VendorChannel {
public:
    VendorChannel(const CrvExtUnit* unit, CriticalSection& lock) : m_unit(unit), m_lock(lock) {}

    HRESULT Read(const VendorCmdBlock& block, VendorData& data, VendorFailureTexts texts) const;
    HRESULT ReadByte(const VendorCmdBlock& block, uint8_t& value, VendorFailureTexts texts) const;
    HRESULT ReadWord(const VendorCmdBlock& block, uint16_t& value, VendorFailureTexts texts) const;
    HRESULT Write(const VendorCmdBlock& block, uint8_t value, VendorFailureTexts texts) const;

    HRESULT ReadMemory(ChipAddress where, uint8_t& value, VendorFailureTexts texts = kMemoryReadFailure) const;
    HRESULT WriteMemory(ChipAddress where, uint8_t value, VendorFailureTexts texts = kMemoryWriteFailure) const;
    HRESULT ReadHardwareVersion(uint16_t& version, VendorFailureTexts texts) const;
    HRESULT ReadFirmwareInfo(FirmwareInfo& info) const;
    HRESULT ReadManufacturer(VendorData& text) const;

private:
    template <typename DataStep>
    HRESULT Run(const VendorCmdBlock& block, VendorFailureTexts texts, DataStep dataStep) const;
    HRESULT SetCmd(const VendorCmdBlock& block) const;

    const CrvExtUnit* m_unit;
    CriticalSection& m_lock;
};

inline uint16_t WordAt(const VendorData& data, size_t offset) {
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

}  // namespace cvdmft
