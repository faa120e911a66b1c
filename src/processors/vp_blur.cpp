#include "processors/vp_blur.h"

#include <new>

#include "blur/blur_algorithm.h"
#include "util/media_types.h"
#include "util/registry.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// The camera interleaves IR frames only from this rate on.
constexpr uint32_t kMinFramesPerSecond = 30;
constexpr BYTE kMinBatteryPercent = 23;

// An unknown charge reads as 255.
bool IsPowerLow() {
    SYSTEM_POWER_STATUS status{};
    return GetSystemPowerStatus(&status) && status.BatteryLifePercent < kMinBatteryPercent;
}

uint64_t RoundedFramesPerSecond(FrameRate rate) {
    return rate.denominator == 0 ? 0 : (uint64_t{rate.numerator} + rate.denominator / 2) / rate.denominator;
}

}  // namespace

VP_Blur::VP_Blur(const GUID& set, ULONG id, IStreamServices& transform)
    : CBaseVideoProcessor(set, id, {kName, kEffectPriority}), m_state(transform.State()) {
    DbgPrintAt("enter\n");
    DbgPrintAt("vid %d, pid %d\n", m_state.usbId.vendor, m_state.usbId.product);
    try {
        m_algorithm = std::make_unique<CBlurAlgorithm>(m_state.keys.own, m_state.usbId, m_state.deviceData);
        DbgPrintAt("Create CBlurAlgorithm object success\n");
    } catch (const std::bad_alloc&) {
        DbgPrintAt("Create CBlurAlgorithm object fail\n");
    }
    m_bEnableProcess = m_state.m_bSupportBgBlur;
}

VP_Blur::~VP_Blur() = default;

void VP_Blur::OnPropertyChange(const PropertyChange&) {
    DbgPrintAt("enter\n");
}

void VP_Blur::ChangeMediaType(IMFMediaType* outputType) {
    const FrameRate rate = FrameRateOf(outputType).value_or(FrameRate{});
    const FrameSize size = FrameSizeOf(outputType).value_or(FrameSize{});
    m_fastEnough = RoundedFramesPerSecond(rate) >= kMinFramesPerSecond;

    const uint32_t blurOn = m_state.m_bBgBlurProperty_Ctrl;
    DbgPrintAt("m_bBgBlurProperty_Ctrl %d\n", blurOn);
    if (blurOn != 0) {
        m_fastEnough ? DbgPrintAt("FW BGBlur on\n") : DbgPrintAt("FW BGBlur off\n");
        SetCameraSegmentation(m_fastEnough);
    }
    DbgPrintAt("width %d, heigth %d, FpsMax %d, FpsMin %d\n", size.width, size.height, rate.numerator,
               rate.denominator);
    if (m_algorithm) {
        m_algorithm->ChangeMediaType(size.width, size.height);
    }
}

bool VP_Blur::GetEnableProcess() {
    const bool blurOn = m_state.m_bBgBlurProperty_Ctrl != 0;
    m_bEnableProcess = blurOn;
    if (blurOn) {
        DbgPrintAt("Blur enable\n");
        m_dropCountdown = kDropCountdown;
        if (IsPowerLow()) {
            DbgPrintAt("The power is too low so that stop blur !\n\n");
            ChangeBlurState(false);
            return false;
        }
    } else if (m_dropCountdown >= 0) {
        --m_dropCountdown;
        DbgPrintAt("bDropIR TRUE, %d\n", m_dropCountdown);
    } else {
        return false;
    }
    return m_fastEnough;
}

HRESULT VP_Blur::ProcessManagedSample(CSampleManager* manager) {
    const HRESULT hr = manager ? manager->GetIRFlag(m_illumination) : S_FALSE;
    return FAILED(hr) ? hr : CBaseVideoProcessor::ProcessManagedSample(manager);
}

HRESULT VP_Blur::Process(ComPtr<IMFSample>& sample, IMFMediaType* type) {
    GetMetadataFlag(*sample);
    return CBaseVideoProcessor::Process(sample, type);
}

HRESULT VP_Blur::Process(BufferLock& frame, FrameSize size) {
    const uint32_t blurOn = m_state.m_bBgBlurProperty_Ctrl;
    DbgPrintAt("enter\n");
    DbgPrintAt("m_bSupportBgBlur %d, m_bBgBlurProperty_Ctrl %d\n", m_state.m_bSupportBgBlur, blurOn);
    const bool consumed = blurOn != 0 && Blur(frame.Data(), size);
    if (consumed || m_illumination.flags == kIrFrameFlag) {
        DbgPrintAt("Drop IR frame\n");
        return DMFT_E_FRAME_DROPPED;
    }
    return S_OK;
}

HRESULT VP_Blur::Process(Bytes, FrameSize, Bytes) {
    DbgPrintAt("enter\n");
    return E_NOTIMPL;
}

void VP_Blur::TraceSampleProcess() const {
    DbgPrintAs("VP_Blur::Process", "VP_Blur Sample Process\n\n");
}

HRESULT VP_Blur::GetMetadataFlag(IMFSample& sample) {
    const HRESULT hr = ReadFrameIllumination(sample, m_illumination, MetadataTrace::Headers);
    DbgPrintAt("IR Flag %d\n", m_illumination.flags);
    return hr;
}

void VP_Blur::ChangeBlurState(bool on) {
    if (m_state.streaming && FAILED(SetCameraSegmentation(on))) {
        return;
    }
    on ? DbgPrint("<DMFT> SetBGSeg on \n") : DbgPrint("<DMFT> SetBGSeg off \n");
    m_state.m_bBgBlurProperty_Ctrl = on;
    WriterRegistryDWORD(m_state.keys.own, PropertySaveNames::kBlurSwitch, on);
}

HRESULT VP_Blur::SetCameraSegmentation(bool on) const {
    return m_state.camera.vendorDevice ? m_state.camera.vendorDevice->SetBGSeg(on) : E_POINTER;
}

// True if the algorithm has kept the frame for itself.
bool VP_Blur::Blur(Bytes frame, FrameSize size) {
    if (!m_algorithm || !HoldsYuy2(frame, size)) {
        return false;
    }
    const bool roiValid = m_state.face.m_bRoiValid;
    m_state.face.CopyFacesTo(m_faces, size);
    DbgPrintAs("VP_Blur::Process", "m_bRoiValid = %d before call DoBgBlur\n", roiValid);
    const bool consumed =
        m_algorithm->DoBgBlur(frame.data(), size.width, size.height, static_cast<int32_t>(m_illumination.flags),
                              m_illumination.reserved, roiValid, m_faces);
    DbgPrintAs("VP_Blur::Process", "m_bRoiValid = %d After call DoBgBlur\n", m_state.face.m_bRoiValid.load());
    return consumed;
}

}  // namespace cvdmft
