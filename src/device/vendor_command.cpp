#include "device/vendor_command.h"

#include <bit>

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr ULONG kCommandControl = 10;
constexpr ULONG kDataControl = 11;

constexpr uint8_t kWriteMemory = 0x82;
constexpr uint8_t kReadMemory = 0xC2;
constexpr uint8_t kDeviceStatus = 0xCD;
constexpr uint8_t kDeviceQualify = 0xD0;
constexpr VendorCmdBlock kIdleBlock{.commandClass = 0xFF};

constexpr uint16_t kHardwareVersionAddress = 0xFE21;
constexpr uint16_t kStatusChunks = 11;

}  // namespace

HRESULT VendorChannel::SetCmd(const VendorCmdBlock& block) const {
    return m_unit->SetControl(kCommandControl, std::bit_cast<VendorData>(block));
}

// The data step must not follow a failed command step: the chip would apply it to the command before.
template <typename DataStep>
HRESULT VendorChannel::Run(const VendorCmdBlock& block, VendorFailureTexts texts, DataStep dataStep) const {
    if (!m_unit) {
        return E_FAIL;
    }
    const ScopedLock lock(m_lock);
    const char* failure = texts.command;
    HRESULT hr = SetCmd(block);
    if (SUCCEEDED(hr)) {
        failure = texts.data;
        hr = dataStep();
    }
    if (FAILED(hr)) {
        SetCmd(kIdleBlock);
        DbgPrint("<DMFT> %s, hr=0x%08X\n", failure, hr);
    }
    return hr;
}

HRESULT VendorChannel::Read(const VendorCmdBlock& block, VendorData& data, VendorFailureTexts texts) const {
    VendorData reply;
    const HRESULT hr = Run(block, texts, [&] { return m_unit->GetControl(kDataControl, reply); });
    if (SUCCEEDED(hr)) {
        data = reply;
    }
    return hr;
}

HRESULT VendorChannel::Write(const VendorCmdBlock& block, uint8_t value, VendorFailureTexts texts) const {
    return Run(block, texts, [&] { return m_unit->SetControl(kDataControl, VendorData{value}); });
}

HRESULT VendorChannel::ReadByte(const VendorCmdBlock& block, uint8_t& value, VendorFailureTexts texts) const {
    VendorData data{value};
    const HRESULT hr = Read(block, data, texts);
    value = data[0];
    return hr;
}

HRESULT VendorChannel::ReadWord(const VendorCmdBlock& block, uint16_t& value, VendorFailureTexts texts) const {
    VendorData data;
    const HRESULT hr = Read(block, data, texts);
    if (SUCCEEDED(hr)) {
        value = WordAt(data, 0);
    }
    return hr;
}

HRESULT VendorChannel::ReadMemory(ChipAddress where, uint8_t& value, VendorFailureTexts texts) const {
    return ReadByte({.opcode = kReadMemory, .argument = where.address, .length = 1, .bank = where.bank}, value, texts);
}

HRESULT VendorChannel::WriteMemory(ChipAddress where, uint8_t value, VendorFailureTexts texts) const {
    return Write({.opcode = kWriteMemory, .argument = where.address, .length = 1, .bank = where.bank}, value, texts);
}

HRESULT VendorChannel::ReadHardwareVersion(uint16_t& version, VendorFailureTexts texts) const {
    return ReadWord({.opcode = kReadMemory, .argument = kHardwareVersionAddress, .length = 2}, version, texts);
}

HRESULT VendorChannel::ReadFirmwareInfo(FirmwareInfo& info) const {
    if (!m_unit) {
        return E_NOTIMPL;
    }
    std::array<VendorData, kStatusChunks> status;
    for (uint16_t chunk = 0; chunk < kStatusChunks; ++chunk) {
        const HRESULT hr = Read({.opcode = kDeviceStatus, .argument = chunk, .length = 8}, status[chunk],
                                {"cmdDevStatus 0x0A fail", "cmdDevStatus 0x0B fail"});
        if (FAILED(hr)) {
            return hr;
        }
    }
    info = {WordAt(status.front(), 0), WordAt(status.front(), 2), WordAt(status.back(), 0)};
    DbgPrint("<DMFT> GetFWInfo_VendorCmd : ICVid = %04x, ICPid=%04x, FW revsion is %04X\n", info.m_dwICVid,
             info.chipProductId, info.revision);
    return S_OK;
}

HRESULT VendorChannel::ReadManufacturer(VendorData& text) const {
    return Read({.opcode = kDeviceQualify, .length = 8}, text,
                {"cmdDevQualify set data fail", "cvdFlag Get data fail"});
}

}  // namespace cvdmft
