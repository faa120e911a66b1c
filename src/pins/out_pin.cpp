#include "pins/out_pin.h"

#include <algorithm>
#include <new>

#include "framepath/frame_road.h"
#include "framepath/mftmjpgdecoder.h"
#include "pins/in_pin.h"
#include "util/frame_metadata.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

ComPtr<IMFAttributes> CreatePinAttributes() {
    ComPtr<IMFAttributes> store;
    if (FAILED(MFCreateAttributes(store.Put(), 3)) ||
        FAILED(store->SetUINT32(MFT_SUPPORT_DYNAMIC_FORMAT_CHANGE, TRUE)) ||
        FAILED(store->SetString(MFT_ENUM_HARDWARE_URL_Attribute, L"Corvane_CameraExtensionMft")) ||
        FAILED(store->SetUINT32(MF_TRANSFORM_ASYNC, TRUE))) {
        throw std::bad_alloc();
    }
    return store;
}

uint32_t ReadIrFlag(IMFSample& sample) {
    uint32_t flag = 0;
    GetFrameIlluminationFromSample(sample, flag);
    DbgPrint("IR_FLAG %d\n", flag);
    return flag;
}

}  // namespace

COutPin::COutPin(DWORD streamId, IStreamServices& services, IKsControl* streamControl)
    : CBasePin(CreatePinAttributes().Get(), streamId),
      m_services(services),
      m_road(std::make_unique<FrameRoad>(services, m_chain)) {
    const TraceScope trace("COutPin::COutPin");
    SetStreamControl(streamControl);
}

COutPin::~COutPin() {
    const TraceScope trace("COutPin::~COutPin");
}

void COutPin::Close() {
    CloseForFrames();
    StopFrameStopDetectThread();
    StopPrivacyThread();
    StopFaceDetectThread();
    CBasePin::Close();
    ReleaseBuffer();
}

DeviceStreamState COutPin::GetState() {
    const ScopedLock lock(m_lock);
    return m_state.value;
}

DeviceStreamState COutPin::SetState(DeviceStreamState state) {
    const ScopedLock lock(m_lock);
    return std::exchange(m_state, state == DeviceStreamState_Run ? CPinOpenState : CPinClosedState).value;
}

HRESULT COutPin::AddSampleQueue(DWORD inputStreamId) {
    const ScopedLock lock(m_lock);
    m_queues.emplace_back(inputStreamId);
    return S_OK;
}

HRESULT COutPin::AddVideoProcessor(std::unique_ptr<CBaseVideoProcessor> processor) {
    return m_chain.AddVideoProcessor(std::move(processor));
}

SampleQueue* COutPin::QueueFor(DWORD inputStreamId) {
    const auto found = std::ranges::find(m_queues, inputStreamId, &SampleQueue::StreamId);
    return found != m_queues.end() ? &*found : nullptr;
}

HRESULT COutPin::FlushQueuedSamples() {
    const ScopedLock lock(m_lock);
    if (const ComPtr<MftMjpgDecoder> decoder = m_pMjpegDecoder) {
        const ScopedUnlock unlock(m_lock);
        decoder->DiscardFrames();
    }
    ClearQueues();
    m_road->NoteFlush();
    return S_OK;
}

void COutPin::ClearQueues() {
    std::ranges::for_each(m_queues, &SampleQueue::Clear);
    m_queuedLiveFrame = false;
}

// A frame that is still coming out of the decoder needs the pin lock to find the pin closed.
ComPtr<MftMjpgDecoder> COutPin::CloseForFrames() {
    ComPtr<MftMjpgDecoder> decoder;
    {
        const ScopedLock lock(m_lock);
        SetState(DeviceStreamState_Disabled);
        decoder = std::move(m_pMjpegDecoder);
        FlushQueuedSamples();
    }
    if (decoder) {
        decoder->Shutdown();
    }
    return decoder;
}

HRESULT COutPin::ChangeMediaTypeFromInpin(CInPin& inputPin, IMFMediaType* inputType, IMFMediaType* outputType,
                                          DeviceStreamState state) {
    const TraceScope trace("COutPin::ChangeMediaTypeFromInpin");
    if (const ComPtr<MftMjpgDecoder> old = CloseForFrames()) {
        DbgPrint("COutPin::ChangeMediaTypeFromInpin m_pMjpegDecoder 0x%p refcount=%d\n", old.Get(),
                 ReferenceCount(old.Get()));
    }
    const ScopedLock lock(m_lock);
    SampleQueue* const queue = QueueFor(inputPin.StreamId());
    const HRESULT hr = queue ? FollowInput(*queue, inputType, outputType) : S_OK;
    m_chain.ChangeMediaType(outputType);
    if (queue && SUCCEEDED(hr)) {
        SetState(state);
    }
    DbgPrint("<DMFT> hr=0x%08X\n", hr);
    return hr;
}

HRESULT COutPin::FollowInput(SampleQueue& queue, IMFMediaType* inputType, IMFMediaType* outputType) {
    const HRESULT hr = queue.CreateNullTee(inputType, outputType);
    RETURN_IF_FAILED(hr);
    m_inputType = inputType;
    m_currentType = outputType;
    const bool photoPin = IsPhotoCategory(Category());
    m_road->SetTypes(inputType, outputType, photoPin);
    // A frame may stay in the decoder until the next one comes. For a photo that is much later, or never.
    if (m_services.State().m_deviceConfig.useSystemDecoder && !photoPin && SubtypeOf(inputType) == MFVideoFormat_MJPG) {
        CreateDecoder(queue.StreamId(), inputType);
    }
    return hr;
}

// Without a working decoder the frames go through the conversion table.
void COutPin::CreateDecoder(DWORD inputStreamId, IMFMediaType* inputType) {
    ComPtr<IMFMediaType> decodedType;
    if (FAILED(CopyWithSubtype(inputType, MFVideoFormat_YUY2, decodedType))) {
        return;
    }
    m_pMjpegDecoder = MakeCom<MftMjpgDecoder>(m_services.WorkQueueId(), PIN_CATEGORY_PREVIEW);
    m_pMjpegDecoder->SetD3DManager(m_services.DeviceManager().Get());
    m_pMjpegDecoder->Init(inputType, decodedType.Get(), [this, inputStreamId](ComPtr<IMFSample> decoded) {
        return ExceptionBoundary([&] { return AddSampleCB(std::move(decoded), inputStreamId); });
    });
}

HRESULT COutPin::AddSample(IMFSample& sample, CInPin& inputPin) {
    if (m_road->HasPrivacyEndedBehindDecoder()) {
        FlushQueuedSamples();
    }
    const ScopedLock lock(m_lock);
    if (const HRESULT hr = m_state.Check(); FAILED(hr)) {
        return hr;
    }
    if (!m_pMjpegDecoder || !m_pMjpegDecoder->IsHardware()) {
        return AddSampleInternal(&sample, inputPin.StreamId(), FrameSource::Camera);
    }
    ReadIrFlag(sample);
    m_road->InspectEncodedFrame(sample);
    m_pMjpegDecoder->ProcessInput(&sample);
    return S_OK;
}

HRESULT COutPin::AddSampleCB(ComPtr<IMFSample> decoded, DWORD inputStreamId) {
    DbgPrint("<MJPG> AddSampleCB\n");
    RETURN_IF_NULL(decoded, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    if (FAILED(m_state.Check())) {
        return DMFT_E_FRAME_DROPPED;
    }
    const HRESULT hr = AddSampleInternal(std::move(decoded), inputStreamId, FrameSource::Decoder);
    if (hr == DMFT_E_FRAME_DROPPED) {
        m_services.QueueStreamEvent(METransformNeedInput);
    }
    return hr;
}

HRESULT COutPin::AddSampleInternal(ComPtr<IMFSample> sample, DWORD inputStreamId, FrameSource source) {
    const TraceScope trace(RoadName(source));
    SampleQueue* const queue = QueueFor(inputStreamId);
    if (!queue || !m_inputType) {
        return S_OK;
    }
    const uint32_t irFlag = ReadIrFlag(*sample);
    ProcessSample(*sample, m_inputType.Get());
    if (const HRESULT hr = m_road->Carry(sample, irFlag, source); FAILED(hr)) {
        return hr;
    }
    if (source == FrameSource::Decoder) {
        DbgPrint("<MJPG> InsertSample(%p)\n", sample.Get());
    } else {
        DbgPrint("COutPin::AddSampleInternal pSample 0x%p refcount=%d\n", sample.Get(), ReferenceCount(sample.Get()));
    }
    if (m_queuedLiveFrame && !m_road->WasLive()) {
        ClearQueues();
    }
    m_queuedLiveFrame = m_road->WasLive();
    if (queue->PassSampleToTee(sample.Get())) {
        m_services.QueueStreamEvent(METransformHaveOutput);
    }
    return S_OK;
}

HRESULT COutPin::ProcessOutput(MFT_OUTPUT_DATA_BUFFER& output) {
    const ScopedLock lock(m_lock);
    RETURN_IF_FAILED(m_state.Check());
    if (m_queuedLiveFrame && m_road->IsPrivacyDemanded()) {
        ClearQueues();
    }
    output.dwStatus = 0;
    ComPtr<IMFSample> sample;
    for (auto queue = m_queues.begin(); !sample && queue != m_queues.end(); ++queue) {
        sample = queue->Remove();
    }
    if (!sample) {
        DbgPrint("<MJPG> ProcessOutput no sample available\n");
        return S_OK;
    }
    DbgPrint("<MJPG> RemoveSample(%p), ref=%d\n", sample.Get(), ReferenceCount(sample.Get()));
    if (!TimeOf(*sample)) {
        sample->SetSampleTime(MFGetSystemTime());
    }
    if (m_discontinuity.exchange(false)) {
        sample->SetUINT32(MFSampleExtension_Discontinuity, TRUE);
    }
    output.pSample = sample.Detach();
    return S_OK;
}

void COutPin::StopFrameStopDetectThread() {
    const ScopedLock lock(m_lock);
    m_road->StopFrameStopDetectThread();
}

void COutPin::StopPrivacyThread() {
    const ScopedLock lock(m_lock);
    m_road->StopPrivacyThread();
}

void COutPin::StopFaceDetectThread() {
    const ScopedLock lock(m_lock);
    m_road->StopFaceDetectThread();
}

HRESULT COutPin::ReleaseBuffer() {
    const ScopedLock lock(m_lock);
    if (std::exchange(m_buffersAllocated, false)) {
        const TraceScope trace("COutPin::ReleaseBuffer");
        m_road->Work() = {};
    }
    return S_OK;
}

}  // namespace cvdmft
