#include "device/ir_cam.h"

#include <algorithm>
#include <utility>

#include "device/usb_path.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr VendorCmdBlock kIrModeBlock{.opcode = 0x9F};
constexpr VendorCmdBlock kIrInfoBlock{.opcode = 0xFA, .length = 2};
constexpr VendorCmdBlock kIrResolutionBlock{.opcode = 0xFB, .length = 5};
constexpr VendorCmdBlock kUvTagBlock{.opcode = 0xFB, .length = 6};
constexpr VendorCmdBlock kSetSegmentationBlock{.commandClass = 1, .opcode = 0x9E, .length = 1};
constexpr VendorCmdBlock kGetSegmentationBlock{.commandClass = 1, .opcode = 0xDE, .length = 1};

constexpr uint8_t kIrOn = 0;
constexpr uint8_t kIrOff = 1;
constexpr size_t kUvTagModeByte = 5;
constexpr uint32_t kTolerantUvTagMode = 2;
// The UV tag: the chroma bytes of the first four pixels, which a lit frame has neutral, and how far a tolerant
// camera lets them stray.
constexpr size_t kUvTagBytes = 8;
constexpr int kLitTagChroma = 128;
constexpr int kUvTagTolerance = 16;
constexpr size_t kTagBits = 16;

constexpr VendorFailureTexts kSegmentationFailure{"SetBGSeg SetCmd fail", "SetBGSeg SetData fail"};

constexpr uint16_t kPreviewBank = 0x2000;
constexpr uint16_t kPreviewStopAddress = 0x3F10;
constexpr uint32_t kWorkaroundEndFrame = 5;

IrResolution ResolutionIn(const VendorData& data) {
    return {WordAt(data, 0), WordAt(data, 2), data[4]};
}

}  // namespace

CCvdIRCam::CCvdIRCam(IKsControl* control, CriticalSection& commandLock, std::wstring devicePath)
    : m_commandUnit(CrvExtUnit::Open(control, kVendorCommandUnit)),
      m_extendedUnit(CrvExtUnit::Open(control, kExtendedUnit)),
      m_thirdUnit(CrvExtUnit::Open(control, kThirdUnit)),
      m_channel(m_commandUnit.get(), commandLock),
      m_devicePath(std::move(devicePath)) {
    IsSupportUVTag(m_uvTagMode);
}

CCvdIRCam::~CCvdIRCam() {
    StopIRPreview();
}

HRESULT CCvdIRCam::XMemWrite(uint16_t addressHigh, uint16_t addressLow, uint8_t value) const {
    return m_channel.WriteMemory({addressHigh, addressLow}, value);
}

HRESULT CCvdIRCam::XMemRead(uint16_t addressHigh, uint16_t addressLow, uint8_t& value) const {
    return m_channel.ReadMemory({addressHigh, addressLow}, value);
}

HRESULT CCvdIRCam::GetHwVer(uint16_t& version) const {
    const HRESULT hr = m_channel.ReadHardwareVersion(version, {"GetHwVer SetCmd fail", "GetHwVer GetData fail"});
    if (SUCCEEDED(hr)) {
        DbgPrint("<DMFT> CCvdIRCam::GetHwVer 0x%04X\n", version);
    }
    return hr;
}

HRESULT CCvdIRCam::GetFWInfo_VendorCmd() {
    const TraceScope trace("CCvdIRCam::GetFWInfo_VendorCmd");
    return m_channel.ReadFirmwareInfo(m_firmware);
}

bool CCvdIRCam::IsCvdDev(std::string_view manufacturerText) const {
    DbgPrint("<DMFT> IsCvd device for %ws\n", m_devicePath.c_str());
    VendorData reply;
    return SUCCEEDED(m_channel.ReadManufacturer(reply)) && reply.back() == 0 &&
           manufacturerText == std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size() - 1);
}

HRESULT CCvdIRCam::GetVidPid(UsbId& id) const {
    if (!m_commandUnit) {
        return E_FAIL;
    }
    DbgPrintW(L"<DMFT> CCvdIRCam::GetVidPid camPath=%s\n", m_devicePath.c_str());
    const std::optional<UsbId> parsed = ParseVidPid(m_devicePath);
    if (!parsed) {
        return E_FAIL;
    }
    id = *parsed;
    DbgPrint("<DMFT> CCvdIRCam::GetVidPid VID 0x%04X, PID 0x%04X\n", id.vendor, id.product);
    return S_OK;
}

bool CCvdIRCam::IsSupportIR() const {
    if (FAILED(m_channel.Write(kIrModeBlock, kIrOff, {"IsSupportIR SetCmd fail", "IsSupportIR SetData fail"}))) {
        return false;
    }
    DbgPrint("<DMFT> IsSupportIR = true\n");
    return true;
}

void CCvdIRCam::EnableIRMode(bool on) const {
    constexpr VendorFailureTexts kFailure{"EnableIRMode SetCmd fail", "EnableIRMode SetData fail"};
    if (!m_thirdUnit && SUCCEEDED(m_channel.Write(kIrModeBlock, on ? kIrOn : kIrOff, kFailure))) {
        DbgPrint("<DMFT> CCvdIRCam::EnableIRMode %d\n", on);
    }
}

HRESULT CCvdIRCam::GetIRInfo(uint16_t& info) const {
    const HRESULT hr = m_channel.ReadWord(kIrInfoBlock, info, {"GetIRInfo SetCmd fail", "GetIRInfo GetData fail"});
    if (SUCCEEDED(hr)) {
        DbgPrint("<DMFT> CCvdIRCam::GetIRInfo 0x%04X\n", info);
    }
    return hr;
}

HRESULT CCvdIRCam::GetIRResolution(IrResolution& resolution) const {
    VendorData data;
    const HRESULT hr =
        m_channel.Read(kIrResolutionBlock, data, {"GetIRResolution SetCmd fail", "GetIRResolution GetData fail"});
    if (SUCCEEDED(hr)) {
        resolution = ResolutionIn(data);
        DbgPrint("<DMFT> CCvdIRCam::GetIRResolution %dx%d fmt=%d\n", resolution.width, resolution.height,
                 resolution.format);
    }
    return hr;
}

HRESULT CCvdIRCam::IsSupportUVTag(uint32_t& mode) const {
    VendorData data;
    const HRESULT hr = m_channel.Read(kUvTagBlock, data, {"IsSupportUVTag SetCmd fail", "IsSupportUVTag GetData fail"});
    if (SUCCEEDED(hr)) {
        mode = data[kUvTagModeByte];
        DbgPrint("<DMFT> CCvdIRCam::IsSupportUVTag = %d\n", mode);
    }
    return hr;
}

HRESULT CCvdIRCam::IsMJPEGSupportUVTag(IrResolution& resolution, uint32_t& mode) const {
    VendorData data;
    const HRESULT hr =
        m_channel.Read(kUvTagBlock, data, {"IsMJPEGSupportUVTag fail", "IsMJPEGSupportUVTag set data fail"});
    if (SUCCEEDED(hr)) {
        resolution = ResolutionIn(data);
        mode = data[kUvTagModeByte];
        DbgPrint("<DMFT> CCvdIRCam::IsMJPEGSupportUVTag =%d\n", mode);
    }
    return hr;
}

bool CCvdIRCam::IsSupportBlurControl() const {
    const TraceScope trace("CCvdIRCam::IsSupportBlurControl");
    uint8_t on = 0;
    return m_commandUnit && SUCCEEDED(GetBGSeg(on));
}

HRESULT CCvdIRCam::SetBGSeg(uint8_t on) const {
    const TraceScope trace("CCvdIRCam::SetBGSeg");
    const HRESULT hr = m_channel.Write(kSetSegmentationBlock, on, kSegmentationFailure);
    if (SUCCEEDED(hr)) {
        DbgPrint("<DMFT> SetBGSeg success\n");
    }
    return hr;
}

HRESULT CCvdIRCam::GetBGSeg(uint8_t& on) const {
    const TraceScope trace("CCvdIRCam::GetBGSeg");
    const HRESULT hr = m_channel.ReadByte(kGetSegmentationBlock, on, kSegmentationFailure);
    if (SUCCEEDED(hr)) {
        DbgPrint("<DMFT> SetBGSeg success\n");
    }
    return hr;
}

uint16_t CCvdIRCam::GetIRLEDFlag(std::span<const uint8_t> frame, uint32_t frameCode) const {
    if (frame.size() < kTagBits) {
        return 0;
    }
    if (m_thirdUnit && m_uvTagMode == 0) {
        const uint16_t tag = GetIRLEDFlag_Ytag(frame, frameCode);
        DbgPrint("<DMFT> CCvdIRCam::GetIRLEDFlag_Ytag 0x%4X, %1d, %1d, %1d, %1d\n", tag, tag >> 15 & 1, tag >> 14 & 1,
                 tag >> 13 & 1, tag >> 12 & 1);
        return tag;
    }
    const uint16_t tag = GetIRLEDFlag_UVtag(frame);
    DbgPrint("<DMFT> CCvdIRCam::GetIRLEDFlag_UVtag %d\n", tag);
    return tag;
}

// The chroma of the first four pixels is neutral in a lit frame and below neutral in a dark one.
uint16_t CCvdIRCam::GetIRLEDFlag_UVtag(std::span<const uint8_t> frame) const {
    if (frame.size() < kUvTagBytes) {
        return 0;
    }
    const int tolerance = m_uvTagMode == kTolerantUvTagMode ? kUvTagTolerance : 0;
    const auto [lowest, highest] = std::minmax({frame[1], frame[3], frame[5], frame[7]});
    if (highest < kLitTagChroma - tolerance) {
        return kLedOff;
    }
    return lowest >= kLitTagChroma - tolerance && highest <= kLitTagChroma + tolerance ? kLedOn : 0;
}

// The low bits of the first sixteen luma samples, highest bit first.
uint16_t CCvdIRCam::GetIRLEDFlag_Ytag(std::span<const uint8_t> frame, uint32_t frameCode) {
    const size_t step = frameCode == kFrameL8 ? 1 : 2;
    if (frame.size() <= (kTagBits - 1) * step) {
        return 0;
    }
    unsigned tag = 0;
    for (size_t bit = 0; bit < kTagBits; ++bit) {
        tag = tag << 1 | (frame[bit * step] & 1);
    }
    return static_cast<uint16_t>(tag);
}

void CCvdIRCam::BeginStopPreviewWorkaround() {
    if (!m_workaroundArmed) {
        return;
    }
    DbgPrint("<DMFT> IR module work-around: stop preview\n");
    XMemWrite(kPreviewBank, 0x1230, 0);
    XMemWrite(kPreviewBank, 0x125D, 0);
    XMemWrite(kPreviewBank, 0x125C, 3);
    XMemWrite(kPreviewBank, kPreviewStopAddress, 1);
    m_workaroundFrames = 1;
}

void CCvdIRCam::CountWorkaroundFrame() {
    uint32_t frames = m_workaroundFrames;
    if (frames == 0 || frames >= kWorkaroundEndFrame) {
        return;
    }
    // A work-around that has begun anew meanwhile keeps its own count.
    if (m_workaroundFrames.compare_exchange_strong(frames, frames + 1) && frames + 1 == kWorkaroundEndFrame) {
        StopIRPreview();
    }
}

HRESULT CCvdIRCam::StopIRPreview() const {
    if (m_workaroundArmed) {
        XMemWrite(kPreviewBank, kPreviewStopAddress, 0);
        DbgPrint("<DMFT> IR module work-around ended\n");
    }
    return S_OK;
}

}  // namespace cvdmft
