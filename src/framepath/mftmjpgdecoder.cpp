// The frames' way through the system decoder: feeding it, answering its events, delivering what it gives back, and
// stopping it.
#include "framepath/mftmjpgdecoder.h"

#include <algorithm>

#include "framepath/decoder_search.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

// Far more than a decoder holds. It bounds the record of one that swallows frames.
constexpr size_t kMaxFramesInside = 32;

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
