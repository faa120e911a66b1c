#include "framepath/chain_driver.h"

#include <cstring>
#include <utility>

#include "processors/custom_properties.h"
#include "processors/vp_face_roi.h"
#include "util/buffer_lock.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr const char* kDoGlobalTransform = "COutPin::DoGlobalTransform";
constexpr const char* kDoTransform = "COutPin::DoTransform";

// How long a frame waits for the face thread to end, in milliseconds.
constexpr DWORD kChainWaitForFaces = 500;
constexpr DWORD kPlainWaitForFaces = 2000;

// The sensor levels lie across several fields of the denoise payload.
constexpr size_t kSensorLevelsOffset = 72;
constexpr size_t kSensorLevelsSent = 6;

}  // namespace

bool ChainDriver::AnyProcessorEnabled() {
    TransformState& state = m_services.State();
    if (const auto stored = ReadRegistryDWORD(state.keys.own, PropertySaveNames::kFaceExposure)) {
        state.m_deviceConfig.EnableFaceAE = *stored;
    }
    return m_chain.IsAnyEnabled();
}

bool ChainDriver::EnableFaceAE() {
    const TransformState& state = m_services.State();
    return state.m_deviceConfig.EnableFaceAE == 1 && !state.isSensorCamera;
}

bool ChainDriver::WantsFacesWithoutChain() {
    const TransformState& state = m_services.State();
    return EnableFaceAE() && ((state.camera.extUnit && !state.m_bIsPhotoMode) || state.m_bEnableFaceTracking);
}

HRESULT ChainDriver::DoGlobalTransform(ComPtr<IMFSample>& sample, const ChainFrame& frame) {
    const TraceScope trace(kDoGlobalTransform);
    const TransformState& state = m_services.State();
    if (state.m_deviceConfig.TNREnable) {
        SendDenoiseControl(frame);
    }
    if (!frame.m_bPrivacyActive && !state.isSensorCamera) {
        FeedFaceThread(*sample, frame);
        EndFaceThreadInPhotoMode(kDoGlobalTransform, kChainWaitForFaces);
        if (auto* outline = m_chain.Find<VP_FaceROI>()) {
            const FaceBox face = m_faces.CurrentRegion();
            outline->UpdateROICoordinate(&face);
        }
    }
    const HRESULT hr = m_chain.ProcessSample(sample, frame.outputType, frame.m_bPrivacyActive);
    const bool drop = frame.m_bPrivacyActive ? hr != S_OK : hr == DMFT_E_FRAME_DROPPED;
    return drop || !sample ? DMFT_E_FRAME_DROPPED : S_OK;
}

// A camera slows down in dim light, which is when its picture needs denoising.
void ChainDriver::SendDenoiseControl(const ChainFrame& frame) {
    OwnRequest<KSPROPERTY_CAMERACONTROL_DENOISE_S> request(PROPSETID_VIDCAP_CAMERACONTROL,
                                                           KSPROPERTY_CAMERACONTROL_DENOISE, KSPROPERTY_TYPE_SET);
    if (frame.m_avgFrameInterval != 0 && 1000 / frame.m_avgFrameInterval < g_TNRLevel) {
        request.payload.control.Value = KSPROPERTY_CAMERACONTROL_DENOISE_S::kOn;
        TNRRTParams_S& rates = request.payload.settings.runtime;
        rates.runtimeFPS = static_cast<int32_t>(1000 / frame.m_avgFrameInterval);
        rates.reqFPS = static_cast<int32_t>(FrameRateOf(frame.outputType).value_or(FrameRate{}).numerator);
        std::memcpy(request.View().Bytes().data() + kSensorLevelsOffset, m_services.State().denoiseSensorLevels.data(),
                    kSensorLevelsSent * sizeof(uint32_t));
    }
    m_services.ControllerProperty(request.View());
}

void ChainDriver::FeedFaceThread(IMFSample& sample, const ChainFrame& frame) {
    const TransformState& state = m_services.State();
    const bool blur = m_handOff.m_bBlurActive;
    const bool photoMode = state.m_bIsPhotoMode;
    DbgPrintAs(kDoGlobalTransform, "m_bBlurEnable %d, m_bIsPhotoMode %d, m_bEnableFaceTracking %d\n", blur, photoMode,
               state.m_bEnableFaceTracking);
    if (!blur && !state.m_bEnableFaceTracking && (!EnableFaceAE() || photoMode)) {
        return;
    }
    if (!m_handOff.m_bIsProcessed) {
        DbgPrintAs(kDoGlobalTransform, "New Sample reached\n");
        const BufferLock yuy2 = LockFrame(sample, {kDoGlobalTransform});
        if (yuy2 && m_handOff.Fill(yuy2.Data(), FrameFormatOf(frame.outputType).size, frame.irFlag)) {
            m_handOff.Publish();
        }
    }
    if (m_faces.CanStart()) {
        DbgPrintAs(kDoGlobalTransform, "Create thread ThreadFaceDetectProc\n\n");
        m_faces.Start();
    }
}

HRESULT ChainDriver::DoTransform(IMFSample& sample, FrameFormat format, uint32_t irFlag, bool photoPin) {
    const TraceScope trace(kDoTransform);
    if (photoPin) {
        return E_FAIL;
    }
    if (format.code != FormatCode::YUY2 && format.code != FormatCode::MJPG) {
        DbgPrint("<DMFT> Unsupported auto-deflicker format 0x%X.\n", format.code);
        return E_FAIL;
    }
    DbgPrintAs(kDoTransform, "m_bIsProcessed %d, pOutPin %p\n", m_handOff.m_bIsProcessed.load(), this);
    if (!m_handOff.m_bIsProcessed && HandOverAsYuy2(sample, format, irFlag) != S_OK) {
        return S_FALSE;
    }
    if (m_faces.CanStart()) {
        DbgPrintAs(kDoTransform, "Create ThreadFaceDetectProc\n\n");
        m_faces.Start();
    }
    EndFaceThreadInPhotoMode(kDoTransform, kPlainWaitForFaces);
    return S_OK;
}

HRESULT ChainDriver::HandOverAsYuy2(IMFSample& sample, FrameFormat format, uint32_t irFlag) {
    const BufferLock frame = LockFrame(sample, {kDoTransform});
    if (frame && std::exchange(m_pTransformFrameSize, format.size) != format.size) {
        DbgPrintAs(kDoTransform, "m_pTransformFrameBuf re-malloc\n");
    }
    const ConstBytes yuy2 =
        frame && format.code == FormatCode::MJPG ? DecodeForFaces(frame.Data(), format.size) : frame.Data();
    if (!format.size.IsValidYuy2() || yuy2.size() != format.size.Yuy2Length()) {
        return S_FALSE;
    }
    IMFSample* const faceSample = m_handOff.m_pInSample.Get();
    DbgPrintAs(kDoTransform, "New Sample reached\n\n");
    DbgPrintAs(kDoTransform, "m_pInSample %p RemoveAllBuffers\n\n", faceSample);
    IMFMediaBuffer* const copy = m_handOff.Fill(yuy2, format.size, irFlag);
    const HRESULT hr = copy ? S_OK : E_OUTOFMEMORY;
    DbgPrintAs(kDoTransform, "hr %#x, m_pInSample %p, pOutBuffer %p, m_pTransformFrameBuf %p\n\n", hr, faceSample, copy,
               yuy2.data());
    RETURN_IF_FAILED(hr);

    const HANDLE ready = m_handOff.m_hFaceDetectSampleReady.Get();
    DbgPrintAs(kDoTransform, "pOutPin %p, m_hFaceDetectSampleReady %p, m_pInSample %p, pOutBuffer %p\n", this, ready,
               faceSample, copy);
    DbgPrintAs(kDoTransform, "sample width %d, height %d\n", format.size.width, format.size.height);
    DbgPrintAs(kDoTransform, "SetEvent handle %p\n", ready);
    m_handOff.Publish();
    return S_OK;
}

// Empty after a failure.
ConstBytes ChainDriver::DecodeForFaces(ConstBytes jpeg, FrameSize size) {
    const Bytes yuy2 = m_work.m_pTransformFrameBuf.Take(size.Yuy2Length());
    if (!MJPGToYUY2(jpeg, size, yuy2)) {
        DbgPrint("<DMFT> Convert format(f %d,w %d,h %d,frame length %d) to %d error.\n", FormatIndex(FormatCode::MJPG),
                 size.width, size.height, static_cast<int>(jpeg.size()), FormatIndex(FormatCode::YUY2));
        return {};
    }
    return yuy2;
}

// An application that takes photos sets the camera's region of interest itself.
void ChainDriver::EndFaceThreadInPhotoMode(const char* function, DWORD milliseconds) {
    const TransformState& state = m_services.State();
    if (!state.m_bIsPhotoMode || state.m_bEnableFaceTracking || m_handOff.m_bBlurActive) {
        return;
    }
    DbgPrintAs(function, "Metro app Photo mode\n\n");
    if (!m_faces.Exists()) {
        return;
    }
    if (m_faces.EndWithin(milliseconds)) {
        DbgPrintAs(function, "FaceDetect Thread exit\n\n");
    } else {
        DbgPrintAs(function, "wait FaceDetect Thread exit timeout\n\n");
    }
}

}  // namespace cvdmft
