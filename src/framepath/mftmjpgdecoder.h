#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <optional>

#include "framepath/async_callback.h"
#include "util/call_gate.h"
#include "util/com_object.h"

namespace cvdmft {

// Hosts the system's MJPEG decoder for one input type of one output pin. Its first failure is final. After Init,
// whatever the result, it lives until Shutdown.
class MftMjpgDecoder : public ComObject<IUnknown> {
public:
    // Runs on a work-queue thread, outside the decoder's lock, and takes the pin's. The sample is YUY2 and carries
    // the times and attributes of the one it was decoded from.
    using OutputCallback = std::function<HRESULT(ComPtr<IMFSample>)>;

    // The camera has few buffers and stops when they are all held, so beyond this many the oldest is dropped.
    static constexpr size_t kMaxPendingInputs = 4;

    MftMjpgDecoder(DWORD workQueueId, const GUID& streamCategory);
    ~MftMjpgDecoder() override;

    // Before Init.
    void SetD3DManager(IUnknown* manager) { m_deviceManager = manager; }
    HRESULT Init(IMFMediaType* inputType, IMFMediaType* outputType, OutputCallback callback);

    // Whether the pin is to send its frames here: a hardware decoder was found, and nothing has failed since.
    bool IsHardware() const { return m_isHardware && SUCCEEDED(m_status); }

    // Called with the pin's lock held, so it never runs the callback itself.
    HRESULT ProcessInput(IMFSample* sample);

    // On return no frame that was given before is in the callback or will reach it. Decoding goes on. The caller
    // must not hold the pin's lock.
    void DiscardFrames();

    // Ends the stream for good.
    HRESULT Flush() { return StopDecoder(); }

    // Returns when no callback runs or ever will. The caller must not hold the pin's lock.
    HRESULT Shutdown();

private:
    friend class CDMFTAsyncCallback<MftMjpgDecoder>;

    // A frame that the system decoder has taken and not yet given back.
    struct FrameInside {
        std::optional<LONGLONG> time;
        bool discarded = false;
    };

    // These need m_lock.
    HRESULT Start();
    HRESULT Configure();
    HRESULT ChooseDecoder(const GUID& inputSubtype, ComPtr<IMFTransform>& decoder);
    HRESULT ConfigureDecoderTransform(IMFTransform* decoder, const GUID& inputSubtype);
    HRESULT ApplyDecoderAttributes(IMFTransform& decoder, const GUID& inputSubtype);
    void RegisterMmcss(IMFTransform& decoder) const;
    HRESULT OfferDeviceManager(IMFTransform& decoder, const GUID& outputSubtype) const;
    HRESULT PrepareOutput(IMFTransform& decoder);
    HRESULT CreateSampleAllocator();
    HRESULT BeginStreaming();
    HRESULT RenegotiateOutputType();

    HRESULT QueueInputSample(IMFSample* sample);
    HRESULT FeedAsync();
    HRESULT FeedSync();
    HRESULT FeedOldest();
    bool TakeFrameInside(IMFSample& decoded);
    HRESULT RecordStatus(HRESULT hr);

    // These are called without it.
    HRESULT Invoke(IMFAsyncResult* result);
    HRESULT OnEvent(IMFAsyncResult& result);
    HRESULT AnswerEvent(MediaEventType type, HRESULT eventStatus);
    HRESULT OnWorkItem(IMFAsyncResult& result);
    HRESULT PullAndDeliver();
    HRESULT ProcessOutputSync(ComPtr<IMFSample>& decoded);
    HRESULT PullOnce(ComPtr<IMFSample>& decoded);
    HRESULT StopDecoder();
    HRESULT EndStreaming();
    void MarkShutdown();

    const DWORD m_workQueueId;
    const GUID m_streamCategory;

    // Fixed once Init has returned.
    ComPtr<IUnknown> m_deviceManager;
    ComPtr<IMFMediaType> m_inputType;
    ComPtr<IMFTransform> m_pMJMFT;
    ComPtr<CDMFTAsyncCallback<MftMjpgDecoder>> m_asyncCallback;
    OutputCallback m_outputCallback;
    DWORD m_inputStreamId = 0;
    DWORD m_outputStreamId = 0;
    bool m_isAsync = false;
    bool m_isD3DAware = false;
    bool m_providesSamples = false;

    std::atomic<bool> m_isHardware = false;
    std::atomic<HRESULT> m_status = S_OK;
    CallGate m_invocations;
    // Held around the output callback, and so taken before the pin's lock.
    CriticalSection m_deliveryLock;

    // Guards the members below and every call into the system decoder but ProcessOutput and those that stop it.
    CriticalSection m_lock;
    std::optional<DWORD> m_serialQueueId;
    ComPtr<IMFMediaType> m_outputType;
    ComPtr<IMFVideoSampleAllocatorEx> m_allocator;
    std::deque<ComPtr<IMFSample>> m_pendingInputs;  // Oldest first.
    std::deque<FrameInside> m_framesInside;         // Oldest first.
    int m_inputRequests = 0;
};

}  // namespace cvdmft
