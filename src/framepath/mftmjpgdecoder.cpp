#include "framepath/mftmjpgdecoder.h"

#include <algorithm>

#include "framepath/decoder_search.h"
#include "framepath/direct3d_support.h"
#include "util/media_types.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

constexpr wchar_t kMmcssClass[] = L"Capture";
// Far more than a decoder holds. It bounds the record of one that swallows frames.
constexpr size_t kMaxFramesInside = 32;

// An asynchronous transform is kept alive by its own event queue until it is told this.
HRESULT ShutDownTransform(IMFTransform* transform) {
    const auto shutdown = Query<IMFShutdown>(transform);
    return shutdown ? shutdown->Shutdown() : S_OK;
}

// The first output type on offer with the major type and subtype of `wanted`.
HRESULT FindOutputType(IMFTransform& decoder, DWORD streamId, IMFMediaType& wanted, ComPtr<IMFMediaType>& found) {
    GUID majorType{};
    GUID subtype{};
    RETURN_IF_FAILED(wanted.GetMajorType(&majorType));
    RETURN_IF_FAILED(wanted.GetGUID(MF_MT_SUBTYPE, &subtype));
    for (DWORD index = 0;; ++index) {
        const HRESULT hr = decoder.GetOutputAvailableType(streamId, index, found.Put());
        if (hr != MF_E_NO_MORE_TYPES) {
            RETURN_IF_FAILED(hr);
        }
        RETURN_IF_NULL(found, MF_E_INVALIDMEDIATYPE);
        GUID offeredMajorType{};
        RETURN_IF_FAILED(found->GetMajorType(&offeredMajorType));
        if (offeredMajorType == majorType && SubtypeOf(found.Get()) == subtype) {
            return S_OK;
        }
    }
}

}  // namespace

MftMjpgDecoder::MftMjpgDecoder(DWORD workQueueId, const GUID& streamCategory)
    : m_workQueueId(workQueueId), m_streamCategory(streamCategory) {}

MftMjpgDecoder::~MftMjpgDecoder() {
    DbgPrint("MftMjpgDecoder::~MftMjpgDecoder m_pMJMFT 0x%p refcount=%d\n", m_pMJMFT.Get(),
             m_pMJMFT ? ReferenceCount(m_pMJMFT.Get()) : 0);
}

HRESULT MftMjpgDecoder::Init(IMFMediaType* inputType, IMFMediaType* outputType, OutputCallback callback) {
    const ScopedLock lock(m_lock);
    m_inputType = inputType;
    m_outputType = outputType;
    m_outputCallback = std::move(callback);
    const HRESULT hr = ExceptionBoundary([this] { return Start(); });
    if (FAILED(hr)) {
        m_isHardware = false;
    }
    return hr;
}

HRESULT MftMjpgDecoder::Start() {
    RETURN_IF_FAILED(Configure());
    RETURN_IF_FAILED(BeginStreaming());
    return S_OK;
}

HRESULT MftMjpgDecoder::Configure() {
    RETURN_IF_NULL(m_inputType, E_INVALIDARG);
    RETURN_IF_NULL(m_outputType, E_INVALIDARG);
    const GUID inputSubtype = SubtypeOf(m_inputType.Get());
    if (inputSubtype == GUID_NULL || SubtypeOf(m_outputType.Get()) == GUID_NULL) {
        RETURN_FAILURE(E_UNEXPECTED);
    }
    DWORD serialQueueId = 0;
    RETURN_IF_FAILED(MFAllocateSerialWorkQueue(m_workQueueId, &serialQueueId));
    m_serialQueueId = serialQueueId;
    if (!m_deviceManager) {
        m_deviceManager = SharedDeviceManager();
    }
    if (inputSubtype != MFVideoFormat_MJPG && inputSubtype != MFVideoFormat_H264) {
        RETURN_FAILURE(MF_E_NOT_AVAILABLE);
    }

    ComPtr<IMFTransform> decoder;
    HRESULT hr = ChooseDecoder(inputSubtype, decoder);
    if (SUCCEEDED(hr)) {
        hr = PrepareOutput(*decoder);
    }
    if (FAILED(hr)) {
        ShutDownTransform(decoder.Get());
        return hr;
    }
    m_pMJMFT = std::move(decoder);
    DbgPrint("MftMjpgDecoder::Configure m_pMJMFT 0x%p refcount=%d\n", m_pMJMFT.Get(), ReferenceCount(m_pMJMFT.Get()));
    return S_OK;
}

// The hardware flag stays set when a software decoder takes the place of one that could not be configured.
HRESULT MftMjpgDecoder::ChooseDecoder(const GUID& inputSubtype, ComPtr<IMFTransform>& decoder) {
    FoundDecoder found;
    if (SUCCEEDED(FindDecoder(m_deviceManager.Get(), m_inputType.Get(), m_outputType.Get(), found))) {
        m_isHardware = found.isHardware;
        if (SUCCEEDED(ConfigureDecoderTransform(found.transform.Get(), inputSubtype))) {
            decoder = std::move(found.transform);
            return S_OK;
        }
        ShutDownTransform(found.transform.Get());
        found = {};
    }
    RETURN_IF_FAILED(EnumVideoDecoderMFT(decoder, inputSubtype));
    RETURN_IF_FAILED(ConfigureDecoderTransform(decoder.Get(), inputSubtype));
    return S_OK;
}

HRESULT MftMjpgDecoder::ConfigureDecoderTransform(IMFTransform* decoder, const GUID& inputSubtype) {
    RETURN_IF_NULL(decoder, E_INVALIDARG);
    RETURN_IF_FAILED(ApplyDecoderAttributes(*decoder, inputSubtype));
    RegisterMmcss(*decoder);
    if (FAILED(decoder->GetStreamIDs(1, &m_inputStreamId, 1, &m_outputStreamId))) {
        m_inputStreamId = m_outputStreamId = 0;
    }
    RETURN_IF_FAILED(OfferDeviceManager(*decoder, SubtypeOf(m_outputType.Get())));
    RETURN_IF_FAILED(decoder->SetInputType(m_inputStreamId, m_inputType.Get(), 0));
    ComPtr<IMFMediaType> offered;
    RETURN_IF_FAILED(FindOutputType(*decoder, m_outputStreamId, *m_outputType, offered));
    RETURN_IF_FAILED(decoder->SetOutputType(m_outputStreamId, offered.Get(), 0));
    return S_OK;
}

HRESULT MftMjpgDecoder::ApplyDecoderAttributes(IMFTransform& decoder, const GUID& inputSubtype) {
    m_isAsync = m_isD3DAware = false;
    ComPtr<IMFAttributes> attributes;
    if (FAILED(decoder.GetAttributes(attributes.Put())) || !attributes) {
        return S_OK;  // A synchronous transform need not have any.
    }
    const auto isSet = [&](const GUID& key) { return MFGetAttributeUINT32(attributes.Get(), key, FALSE) != FALSE; };
    m_isAsync = isSet(MF_TRANSFORM_ASYNC);
    m_isD3DAware = isSet(MF_SA_D3D11_AWARE) || isSet(MF_SA_D3D_AWARE);
    if (m_isAsync) {
        RETURN_IF_FAILED(attributes->SetUINT32(MF_TRANSFORM_ASYNC_UNLOCK, TRUE));
    }
    if (inputSubtype == MFVideoFormat_H264) {
        RETURN_IF_FAILED(attributes->SetUINT32(MF_LOW_LATENCY, TRUE));
    }
    return S_OK;
}

// A decoder that refuses still decodes, only at ordinary priority.
void MftMjpgDecoder::RegisterMmcss(IMFTransform& decoder) const {
    DWORD taskId = 0;
    MFGetWorkQueueMMCSSTaskId(m_workQueueId, &taskId);
    if (const auto extended = Query<IMFRealTimeClientEx>(&decoder)) {
        extended->SetWorkQueueEx(*m_serialQueueId, 0);
        extended->RegisterThreadsEx(&taskId, kMmcssClass, 0);
    } else if (const auto client = Query<IMFRealTimeClient>(&decoder)) {
        client->SetWorkQueue(*m_serialQueueId);
        client->RegisterThreads(taskId, kMmcssClass);
    }
}

HRESULT MftMjpgDecoder::OfferDeviceManager(IMFTransform& decoder, const GUID& outputSubtype) const {
    if (!m_deviceManager) {
        return S_OK;
    }
    ComPtr<IMFDXGIDeviceManager> manager;
    RETURN_IF_FAILED(m_deviceManager->QueryInterface(IID_PPV_ARGS(manager.Put())));
    DxgiFormatSupport support;
    if (m_isD3DAware && SUCCEEDED(CheckDxgiFormatSupport(manager.Get(), outputSubtype, support))) {
        RETURN_IF_FAILED(
            decoder.ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, reinterpret_cast<ULONG_PTR>(manager.Get())));
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::PrepareOutput(IMFTransform& decoder) {
    MFT_OUTPUT_STREAM_INFO info{};
    RETURN_IF_FAILED(decoder.GetOutputStreamInfo(m_outputStreamId, &info));
    m_providesSamples = info.dwFlags & (MFT_OUTPUT_STREAM_PROVIDES_SAMPLES | MFT_OUTPUT_STREAM_CAN_PROVIDE_SAMPLES);
    RETURN_IF_FAILED(CreateSampleAllocator());

    m_asyncCallback = MakeCom<CDMFTAsyncCallback<MftMjpgDecoder>>(this, m_workQueueId);
    if (m_isAsync) {
        ComPtr<IMFMediaEventGenerator> generator;
        RETURN_IF_FAILED(decoder.QueryInterface(IID_PPV_ARGS(generator.Put())));
        RETURN_IF_FAILED(generator->BeginGetEvent(m_asyncCallback.Get(), generator.Get()));
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::CreateSampleAllocator() {
    if (m_providesSamples) {
        return S_OK;
    }
    if (m_allocator) {
        RETURN_IF_FAILED(m_allocator->UninitializeSampleAllocator());
    }
    RETURN_IF_FAILED(MFCreateVideoSampleAllocatorEx(IID_PPV_ARGS(m_allocator.Put())));
    bool usesD3D = false;
    RETURN_IF_FAILED(ConfigureSampleAllocator(m_outputType.Get(), m_streamCategory, m_deviceManager.Get(), usesD3D,
                                              m_allocator.Get()));
    return S_OK;
}

HRESULT MftMjpgDecoder::BeginStreaming() {
    RETURN_IF_NULL(m_pMJMFT, MF_E_UNEXPECTED);
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0));
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_START_OF_STREAM, 0));
    return S_OK;
}

HRESULT MftMjpgDecoder::RenegotiateOutputType() {
    if (SUCCEEDED(m_pMJMFT->SetOutputType(m_outputStreamId, m_outputType.Get(), 0))) {
        return S_OK;
    }
    ComPtr<IMFMediaType> type;
    RETURN_IF_FAILED(FindOutputType(*m_pMJMFT, m_outputStreamId, *m_outputType, type));
    RETURN_IF_FAILED(m_pMJMFT->SetOutputType(m_outputStreamId, type.Get(), 0));
    RETURN_IF_FAILED(m_pMJMFT->GetOutputCurrentType(m_outputStreamId, m_outputType.Put()));
    RETURN_IF_FAILED(CreateSampleAllocator());
    return S_OK;
}

HRESULT MftMjpgDecoder::ProcessInput(IMFSample* sample) {
    RETURN_IF_NULL(sample, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    RETURN_IF_FAILED(m_status);
    const HRESULT hr = RecordStatus(ExceptionBoundary([&] { return QueueInputSample(sample); }));
    if (m_pendingInputs.size() > kMaxPendingInputs) {
        m_pendingInputs.pop_front();
    }
    return hr;
}

HRESULT MftMjpgDecoder::QueueInputSample(IMFSample* sample) {
    RETURN_IF_NULL(m_pMJMFT, E_UNEXPECTED);
    m_pendingInputs.emplace_back(sample);
    return m_isAsync ? FeedAsync() : FeedSync();
}

HRESULT MftMjpgDecoder::FeedAsync() {
    for (; m_inputRequests > 0 && !m_pendingInputs.empty(); --m_inputRequests) {
        if (const HRESULT hr = FeedOldest(); FAILED(hr)) {
            DbgPrint("<MJPG> MFTProcessInput failed %08X\n", hr);
            return hr;
        }
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::FeedSync() {
    while (!m_pendingInputs.empty()) {
        const HRESULT hr = FeedOldest();
        if (hr == MF_E_NOTACCEPTING) {
            RETURN_IF_FAILED(MFPutWorkItem(*m_serialQueueId, m_asyncCallback.Get(), nullptr));
            break;
        }
        RETURN_IF_FAILED(hr);
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::FeedOldest() {
    IMFSample& sample = *m_pendingInputs.front();
    const FrameInside frame{TimeOf(sample)};
    const HRESULT hr = m_pMJMFT->ProcessInput(m_inputStreamId, &sample, 0);
    if (SUCCEEDED(hr)) {
        m_pendingInputs.pop_front();
        m_framesInside.push_back(frame);
        if (m_framesInside.size() > kMaxFramesInside) {
            m_framesInside.pop_front();
        }
    }
    return hr;
}

// False if the frame was discarded. Frames come out in order, but a decoder may swallow one that it cannot read: the
// time tells how many, and where it tells nothing the oldest is meant.
bool MftMjpgDecoder::TakeFrameInside(IMFSample& decoded) {
    if (m_framesInside.empty()) {
        return true;
    }
    auto frame = std::ranges::find(m_framesInside, TimeOf(decoded), &FrameInside::time);
    if (frame == m_framesInside.end()) {
        frame = m_framesInside.begin();
    }
    const bool wanted = !frame->discarded;
    m_framesInside.erase(m_framesInside.begin(), frame + 1);
    return wanted;
}

// Keeps the first failure, and gives the camera back the frames that will now never be fed.
HRESULT MftMjpgDecoder::RecordStatus(HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(m_status)) {
        m_status = hr;
        m_pendingInputs.clear();
    }
    return hr;
}

// The system decoder is not flushed: an asynchronous one would leave events in its queue that no longer hold.
void MftMjpgDecoder::DiscardFrames() {
    const ScopedLock delivery(m_deliveryLock);
    const ScopedLock lock(m_lock);
    m_pendingInputs.clear();
    for (FrameInside& frame : m_framesInside) {
        frame.discarded = true;
    }
}

HRESULT MftMjpgDecoder::Invoke(IMFAsyncResult* result) {
    const CallGate::Pass pass(m_invocations);
    if (!pass) {
        return MF_E_SHUTDOWN;
    }
    const HRESULT hr = ExceptionBoundary([&] {
        RETURN_IF_NULL(result, E_UNEXPECTED);
        return m_isAsync ? OnEvent(*result) : OnWorkItem(*result);
    });
    const ScopedLock lock(m_lock);
    return RecordStatus(hr);
}

HRESULT MftMjpgDecoder::OnEvent(IMFAsyncResult& result) {
    ComPtr<IUnknown> state;
    ComPtr<IMFMediaEventGenerator> generator;
    RETURN_IF_FAILED(result.GetState(state.Put()));
    RETURN_IF_FAILED(state->QueryInterface(IID_PPV_ARGS(generator.Put())));

    MediaEventType type = MEUnknown;
    HRESULT eventStatus = S_OK;
    {
        // An event that comes early waits here for the end of Init.
        const ScopedLock lock(m_lock);
        ComPtr<IMFMediaEvent> event;
        RETURN_IF_FAILED(generator->EndGetEvent(&result, event.Put()));
        RETURN_IF_FAILED(event->GetType(&type));
        RETURN_IF_FAILED(event->GetStatus(&eventStatus));
        if (!m_pMJMFT) {
            return S_OK;
        }
        RETURN_IF_FAILED(m_status);
    }
    RETURN_IF_FAILED(AnswerEvent(type, eventStatus));

    const ScopedLock lock(m_lock);
    RETURN_IF_FAILED(generator->BeginGetEvent(m_asyncCallback.Get(), generator.Get()));
    return S_OK;
}

HRESULT MftMjpgDecoder::AnswerEvent(MediaEventType type, HRESULT eventStatus) {
    if (type == METransformHaveOutput) {
        DbgPrint("<MJPG> METransformHaveOutput\n");
        return PullAndDeliver();
    }
    const ScopedLock lock(m_lock);
    if (type == METransformNeedInput) {
        DbgPrint("<MJPG> METransformNeedInput\n");
        ++m_inputRequests;
    } else if (type == MEError || type == MENonFatalError) {
        DbgPrint("<MJPG> MEError/MENonFatalError\n");
        RecordStatus(eventStatus);
    } else {
        DbgPrint("<MJPG> other events\n");
    }
    return S_OK;
}

HRESULT MftMjpgDecoder::OnWorkItem(IMFAsyncResult& result) {
    RETURN_IF_FAILED(m_status);
    RETURN_IF_FAILED(result.GetStatus());
    return PullAndDeliver();
}

HRESULT MftMjpgDecoder::PullAndDeliver() {
    ComPtr<IMFSample> decoded;
    const HRESULT hr = ProcessOutputSync(decoded);
    if (FAILED(hr) || !decoded) {
        return hr == MF_E_TRANSFORM_NEED_MORE_INPUT ? S_OK : hr;
    }
    const ScopedLock delivery(m_deliveryLock);
    {
        const ScopedLock lock(m_lock);
        RETURN_IF_FAILED(m_status);
        if (!TakeFrameInside(*decoded) || !m_outputCallback) {
            return S_OK;
        }
    }
    // What becomes of the frame in the pin says nothing about the decoder.
    ExceptionBoundary([&] { return m_outputCallback(std::move(decoded)); });
    return S_OK;
}

HRESULT MftMjpgDecoder::ProcessOutputSync(ComPtr<IMFSample>& decoded) {
    const TraceScope trace("MftMjpgDecoder::ProcessOutputSync");
    RETURN_IF_NULL(m_pMJMFT, E_UNEXPECTED);
    const HRESULT hr = PullOnce(decoded);
    if (hr != MF_E_TRANSFORM_STREAM_CHANGE) {
        return hr;
    }
    {
        const ScopedLock lock(m_lock);
        RETURN_IF_FAILED(RenegotiateOutputType());
    }
    // An asynchronous decoder may refuse until it has announced the frame anew.
    const HRESULT again = PullOnce(decoded);
    return m_isAsync && again == E_UNEXPECTED ? MF_E_TRANSFORM_NEED_MORE_INPUT : again;
}

HRESULT MftMjpgDecoder::PullOnce(ComPtr<IMFSample>& decoded) {
    if (!m_providesSamples) {
        const ScopedLock lock(m_lock);
        RETURN_IF_FAILED(m_allocator->AllocateSample(decoded.Put()));
    }
    return PullOutput(*m_pMJMFT, m_outputStreamId, decoded);
}

HRESULT MftMjpgDecoder::StopDecoder() {
    {
        const ScopedLock lock(m_lock);
        RecordStatus(MF_E_SHUTDOWN);
    }
    if (!m_pMJMFT) {
        return S_OK;
    }
    const HRESULT ended = EndStreaming();
    const HRESULT shutDown = ShutDownTransform(m_pMJMFT.Get());
    return FAILED(ended) ? ended : shutDown;
}

HRESULT MftMjpgDecoder::EndStreaming() {
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_END_OF_STREAM, m_inputStreamId));
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0));
    RETURN_IF_FAILED(m_pMJMFT->ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0));
    return S_OK;
}

HRESULT MftMjpgDecoder::Shutdown() {
    if (m_invocations.Close()) {
        // First, because the flush ends a ProcessOutput that an invocation may be waiting in.
        StopDecoder();
    }
    m_invocations.WaitUntilEmpty();

    const ScopedLock lock(m_lock);
    if (const auto queueId = std::exchange(m_serialQueueId, std::nullopt)) {
        MFUnlockWorkQueue(*queueId);
    }
    if (m_allocator) {
        m_allocator->UninitializeSampleAllocator();
        m_allocator.Reset();
    }
    MarkShutdown();
    return S_OK;
}

void MftMjpgDecoder::MarkShutdown() {
    const ScopedLock lock(m_lock);
    RecordStatus(MF_E_SHUTDOWN);
    if (m_asyncCallback) {
        m_asyncCallback->DropTarget();
    }
}

}  // namespace cvdmft
