#include "pins/ir_out_pin.h"

#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr const char* kProcessSample = "CIROutPin::ProcessSample";

// Set in the IR information of a camera that reports its LED in this same bit of the status.
constexpr uint16_t kAlternateLedBit = 0x2000;
// All set in a frame that was exposed while the LED switched.
constexpr uint16_t kLedUndecided = 0x7F00;

uint32_t FrameCodeOf(IMFMediaType* type) {
    switch (FormatOf(type)) {
    case FormatCode::YUY2:
        return CCvdIRCam::kFrameYUY2;
    case FormatCode::L8:
        return CCvdIRCam::kFrameL8;
    default:
        return CCvdIRCam::kFrameOther;
    }
}

HRESULT WriteIllumination(IMFSample& sample, bool lit) {
    ComPtr<IMFAttributes> metadata;
    if (SUCCEEDED(sample.GetUnknown(MFSampleExtension_CaptureMetadata, IID_PPV_ARGS(metadata.Put())))) {
        DbgPrint("<DMFT> MFSampleExtension_CaptureMetadata found, add FRAME_ILLUMINATION %d\n", lit);
        if (SUCCEEDED(metadata->GetItem(MF_CAPTURE_METADATA_FACEROIS, nullptr))) {
            DbgPrint("<DMFT> MF_CAPTURE_METADATA_FACEROIS found\n");
        }
    } else {
        DbgPrint("<DMFT> No MFSampleExtension_CaptureMetadata found, create and add the attribute\n");
        RETURN_IF_FAILED(MFCreateAttributes(metadata.Put(), 1));
        RETURN_IF_FAILED(sample.SetUnknown(MFSampleExtension_CaptureMetadata, metadata.Get()));
    }
    return metadata->SetUINT64(MF_CAPTURE_METADATA_FRAME_ILLUMINATION, lit);
}

}  // namespace

HRESULT CIROutPin::ProcessSample(IMFSample& sample, IMFMediaType* inputType) {
    const TraceScope trace(kProcessSample);
    RETURN_IF_NULL(m_camera, E_POINTER);
    m_camera->CountWorkaroundFrame();
    if (IsDiscontinuityPending()) {
        m_camera->GetIRInfo(m_irInfo);
        DbgPrint("<DMFT_irvex> GetIRInfo = 0x%04X\n", m_irInfo);
    }
    const BufferLock frame = LockFrame(sample, {kProcessSample, "pMediaBuffer", "dwMediaBufLen", "pBuffer"});
    if (!frame) {
        return S_FALSE;
    }
    const uint16_t status = m_camera->GetIRLEDFlag(frame.Data(), FrameCodeOf(inputType));
    const bool lit = (status & ((m_irInfo & kAlternateLedBit) != 0 ? kAlternateLedBit : CCvdIRCam::kLedOn)) != 0;
    if (lit) {
        DbgPrint("<DMFT> IR LED = on\n");
    } else if ((status & kLedUndecided) == kLedUndecided) {
        DbgPrint("<DMFT> IR LED = drop\n");
        return E_FAIL;
    } else {
        DbgPrint("<DMFT> IR LED = off\n");
    }
    return WriteIllumination(sample, lit);
}

}  // namespace cvdmft
