#include "host/decoder_stand_ins.h"

#include <atomic>
#include <deque>
#include <set>

#include "host/direct3d_stand_ins.h"
#include "host/frame.h"
#include "host/patch.h"
#include "host/pitched_buffer.h"
#include "host/video_transform.h"
#include "imaging/convert.h"
#include "platform/device_transform.h"
#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/buffer_pool.h"
#include "util/media_types.h"
#include "util/samples.h"

namespace cvdmft::host {
namespace {

class Decoder;

Monitor g_mutex;  // Guards the three below. Taken before a decoder's own.
DecoderOptions g_options;
std::set<Decoder*> g_decoders;
// Wine crashes when a serial queue is freed while an item is on it, so one that is unlocked is kept for the next,
// in this load of the module or the next one, for as long as Media Foundation runs.
std::vector<DWORD> g_spareQueues;

Monitor g_workMutex;
int g_workItems = 0;

// A call of the module's callback on a work queue, counted until it is over.
class WorkItem final : public ComObject<IMFAsyncCallback> {
public:
    static HRESULT Put(IMFAsyncCallback* callback, IUnknown* state, IUnknown* object) {
        const auto item = MakeCom<WorkItem>(callback, state, object);
        return SYSTEM_FUNCTION("mfplat", MFPutWorkItem)(MFASYNC_CALLBACK_QUEUE_STANDARD, item.Get(), nullptr);
    }

    WorkItem(IMFAsyncCallback* callback, IUnknown* state, IUnknown* object) : m_callback(callback) {
        Check(MFCreateAsyncResult(object, callback, state, m_result.Put()), "MFCreateAsyncResult");
        const std::lock_guard lock(g_workMutex);
        ++g_workItems;
    }

    ~WorkItem() override { Finish(); }

    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(IMFAsyncResult*) override {
        m_callback->Invoke(m_result.Get());
        Finish();
        return S_OK;
    }

private:
    void Finish() {
        if (m_callback) {
            m_result.Reset();
            m_callback.Reset();
            const std::lock_guard lock(g_workMutex);
            --g_workItems;
            g_workMutex.WakeAll();
        }
    }

    ComPtr<IMFAsyncCallback> m_callback;
    ComPtr<IMFAsyncResult> m_result;
};

class Decoder final : public VideoTransform<IMFMediaEventGenerator, IMFShutdown, IMFRealTimeClientEx> {
public:
    explicit Decoder(bool hardware) : VideoTransform({MFVideoFormat_MJPG}, {MFVideoFormat_NV12, MFVideoFormat_YUY2}) {
        const std::lock_guard lock(g_mutex);
        m_options = g_options;
        m_isAsync = hardware && m_options.hardware == DecoderKind::Asynchronous;
        m_attributes->SetUINT32(MF_TRANSFORM_ASYNC, m_isAsync);
        m_attributes->SetUINT32(MF_SA_D3D11_AWARE, hardware);
        g_decoders.insert(this);
    }

    ~Decoder() override {
        const std::lock_guard lock(g_mutex);
        g_decoders.erase(this);
    }

    STDMETHODIMP GetOutputStreamInfo(DWORD, MFT_OUTPUT_STREAM_INFO* info) override {
        ENTER_SYSTEM_CALL("GetOutputStreamInfo");
        *info = {m_options.providesSamples ? DWORD{MFT_OUTPUT_STREAM_PROVIDES_SAMPLES} : 0, 0, 0};
        return S_OK;
    }

    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE message, ULONG_PTR parameter) override {
        if (m_isAsync && !MFGetAttributeUINT32(m_attributes.Get(), MF_TRANSFORM_ASYNC_UNLOCK, FALSE)) {
            return MF_E_TRANSFORM_ASYNC_LOCKED;
        }
        const HRESULT hr = VideoTransform::ProcessMessage(message, parameter);
        const std::lock_guard lock(m_mutex);
        if (hr == S_OK && message == MFT_MESSAGE_COMMAND_FLUSH) {
            m_frames.clear();
        } else if (hr == S_OK && message == MFT_MESSAGE_NOTIFY_START_OF_STREAM) {
            for (int request = 0; request < m_options.firstRequests; ++request) {
                Raise(METransformNeedInput);
            }
        }
        return hr;
    }

    STDMETHODIMP ProcessInput(DWORD, IMFSample* sample, DWORD) override {
        ENTER_SYSTEM_CALL("ProcessInput");
        const std::lock_guard lock(m_mutex);
        if (m_isAsync ? m_requests == 0 : !m_frames.empty()) {
            return MF_E_NOTACCEPTING;
        }
        --m_requests;
        m_frames.emplace_back(sample);
        Raise(METransformHaveOutput);
        return S_OK;
    }

    STDMETHODIMP ProcessOutput(DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER* output, DWORD*) override {
        ENTER_SYSTEM_CALL("ProcessOutput");
        const std::lock_guard lock(m_mutex);
        if (m_frames.empty()) {
            return MF_E_TRANSFORM_NEED_MORE_INPUT;
        }
        if (std::exchange(m_options.changesStream, false)) {
            m_announcementPending = true;
            Raise(METransformHaveOutput);
            return MF_E_TRANSFORM_STREAM_CHANGE;
        }
        if (m_announcementPending) {
            return E_UNEXPECTED;
        }
        const ComPtr<IMFSample> jpeg = std::move(m_frames.front());
        m_frames.pop_front();
        Raise(METransformNeedInput);
        return Decode(*jpeg, output->pSample);
    }

    // The state is held until an event or Shutdown comes, so a decoder that is its own state stays alive till then.
    STDMETHODIMP BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) override {
        ENTER_SYSTEM_CALL("BeginGetEvent");
        const std::lock_guard lock(m_mutex);
        if (m_isShutDown || m_listener) {
            return m_isShutDown ? MF_E_SHUTDOWN : MF_E_MULTIPLE_BEGIN;
        }
        m_listener = callback;
        m_listenerState = state;
        Dispatch();
        return S_OK;
    }

    STDMETHODIMP EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) override {
        m_announcementPending = false;
        ComPtr<IUnknown> object;
        Check(result->GetObject(object.Put()), "GetObject");
        return object->QueryInterface(IID_PPV_ARGS(event));
    }

    STDMETHODIMP QueueEvent(MediaEventType type, REFGUID, HRESULT status, const PROPVARIANT*) override {
        const std::lock_guard lock(m_mutex);
        Raise(type, status);
        return S_OK;
    }

    STDMETHODIMP Shutdown() override {
        ENTER_SYSTEM_CALL("Shutdown");
        const std::lock_guard lock(m_mutex);
        m_isShutDown = true;
        m_listener.Reset();
        m_listenerState.Reset();
        return S_OK;
    }

    STDMETHODIMP RegisterThreadsEx(DWORD*, LPCWSTR name, LONG) override {
        return g_systemCalls.Enter("RegisterThreadsEx", std::string(name, name + wcslen(name)));
    }
    STDMETHODIMP SetWorkQueueEx(DWORD, LONG) override { return g_systemCalls.Enter("SetWorkQueueEx"); }
    STDMETHODIMP UnregisterThreads() override { return E_NOTIMPL; }
    STDMETHODIMP GetEvent(DWORD, IMFMediaEvent**) override { return E_NOTIMPL; }
    STDMETHODIMP GetShutdownStatus(MFSHUTDOWN_STATUS*) override { return E_NOTIMPL; }

private:
    void Raise(MediaEventType type, HRESULT status = S_OK) {
        if (m_isAsync) {
            m_requests += type == METransformNeedInput ? 1 : 0;
            Check(MFCreateMediaEvent(type, GUID_NULL, status, nullptr, m_events.emplace_back().Put()), "an event");
            Dispatch();
        }
    }

    void Dispatch() {
        if (m_listener && !m_events.empty()) {
            WorkItem::Put(std::exchange(m_listener, {}).Get(), std::exchange(m_listenerState, {}).Get(),
                          m_events.front().Get());
            m_events.pop_front();
        }
    }

    HRESULT Decode(IMFSample& jpeg, IMFSample*& decoded) {
        const FrameSize size = Describe(m_inputType.Get()).size;
        const Bytes picture = m_picture.Take(size.Yuy2Length());
        if (FormatOf(m_outputType.Get()) != FormatCode::YUY2 || m_options.providesSamples != !decoded) {
            return E_INVALIDARG;
        }
        if (!MJPGToYUY2(BufferLock(FirstBufferOf(jpeg).Get()).Data(), size, picture)) {
            return m_options.badFrameResult;
        }
        if (!decoded) {
            Check(MFCreateSample(&decoded), "MFCreateSample");
            decoded->AddBuffer(MakeCom<PitchedBuffer>(m_pool, size).Get());
        }
        const ComPtr<IMFMediaBuffer> buffer = FirstBufferOf(*decoded);
        const Buffer2DLock rows(buffer.Get());
        MFCopyImage(rows.FirstRow(), rows.Pitch(), picture.data(), size.width * 2, size.width * 2, size.height);
        DWORD room = 0;
        buffer->GetMaxLength(&room);
        buffer->SetCurrentLength(m_options.providesSamples ? room : static_cast<DWORD>(picture.size()));
        CopyTimes(jpeg, *decoded);
        return jpeg.CopyAllItems(decoded);
    }

    DecoderOptions m_options;
    bool m_isAsync = false;
    bool m_isShutDown = false;
    std::atomic<bool> m_announcementPending = false;
    int m_requests = 0;
    std::deque<ComPtr<IMFSample>> m_frames;
    std::deque<ComPtr<IMFMediaEvent>> m_events;
    ComPtr<IMFAsyncCallback> m_listener;
    ComPtr<IUnknown> m_listenerState;
    WorkBuffer m_picture;
    BufferPool m_pool;
};

HRESULT WINAPI ActivateObject(IMFActivate* self, REFIID iid, void** out) {
    ENTER_SYSTEM_CALL("ActivateObject");
    const UINT32 flags = MFGetAttributeUINT32(self, MF_TRANSFORM_FLAGS_Attribute, 0);
    return MakeCom<Decoder>((flags & MFT_ENUM_FLAG_HARDWARE) != 0)->QueryInterface(iid, out);
}

HRESULT List(UINT32 found, UINT32 flags, const MFT_REGISTER_TYPE_INFO& input, IMFActivate*** items, UINT32* count) {
    constexpr int kActivateObjectSlot = 33;
    *count = input.guidMajorType == MFMediaType_Video && input.guidSubtype == MFVideoFormat_MJPG ? found : 0;
    *items = static_cast<IMFActivate**>(CoTaskMemAlloc(*count * sizeof(IMFActivate*)));
    for (IMFActivate*& item : std::span(*items, *count)) {
        Check(MFCreateTransformActivate(&item), "MFCreateTransformActivate");
        item->SetUINT32(MF_TRANSFORM_FLAGS_Attribute, flags);
        ReplaceMethod(item, kActivateObjectSlot, reinterpret_cast<void*>(ActivateObject));
    }
    return S_OK;
}

HRESULT WINAPI EnumerateOnAdapter(GUID, UINT32 flags, const MFT_REGISTER_TYPE_INFO* input,
                                  const MFT_REGISTER_TYPE_INFO*, IMFAttributes* filter, IMFActivate*** items,
                                  UINT32* count) {
    ENTER_SYSTEM_CALL("MFTEnum2", std::to_string(flags));
    LUID adapter{};
    filter->GetBlob(MFT_ENUM_ADAPTER_LUID, reinterpret_cast<UINT8*>(&adapter), sizeof(adapter), nullptr);
    const std::lock_guard lock(g_mutex);
    const bool found = g_options.hardware != DecoderKind::None && adapter.LowPart == kAdapterLuid.LowPart;
    return List(found ? 2 : 0, MFT_ENUM_FLAG_HARDWARE, *input, items, count);
}

HRESULT WINAPI Enumerate(GUID, UINT32 flags, const MFT_REGISTER_TYPE_INFO* input, const MFT_REGISTER_TYPE_INFO*,
                         IMFActivate*** items, UINT32* count) {
    ENTER_SYSTEM_CALL("MFTEnumEx", std::to_string(flags));
    const std::lock_guard lock(g_mutex);
    return List(g_options.software ? 1 : 0, MFT_ENUM_FLAG_SYNCMFT, *input, items, count);
}

// Wine's serial queues leak every item. Its standard queue has one thread, so it keeps their order just as well.
HRESULT WINAPI PutWorkItem(DWORD queue, IMFAsyncCallback* callback, IUnknown* state) {
    ENTER_SYSTEM_CALL("MFPutWorkItem");
    if (const HRESULT exists = MFLockWorkQueue(queue); FAILED(exists)) {
        return exists;
    }
    MFUnlockWorkQueue(queue);
    return WorkItem::Put(callback, state, nullptr);
}

HRESULT WINAPI AllocateSerialQueue(DWORD target, DWORD* queue) {
    ENTER_SYSTEM_CALL("MFAllocateSerialWorkQueue");
    const std::lock_guard lock(g_mutex);
    if (g_spareQueues.empty()) {
        return SYSTEM_FUNCTION("mfplat", MFAllocateSerialWorkQueue)(target, queue);
    }
    *queue = g_spareQueues.back();
    g_spareQueues.pop_back();
    return S_OK;
}

HRESULT WINAPI UnlockQueue(DWORD queue) {
    ENTER_SYSTEM_CALL("MFUnlockWorkQueue");
    const std::lock_guard lock(g_mutex);
    g_spareQueues.push_back(queue);
    return S_OK;
}

// Wine's work queues make a thread-pool object for each item and never close it, which would pass for a leak of
// the module's.
void WINAPI SubmitAndClose(PTP_WORK work) {
    SubmitThreadpoolWork(work);
    CloseThreadpoolWork(work);
}

}  // namespace

void InstallDecoderStandIns(HMODULE module) {
    REPLACE_IMPORT(GetModuleHandleW(L"rtworkq"), SubmitThreadpoolWork, SubmitAndClose);
    SetDecoders({});
    REPLACE_IMPORT(module, MFAllocateSerialWorkQueue, AllocateSerialQueue);
    REPLACE_IMPORT(module, MFUnlockWorkQueue, UnlockQueue);
    REPLACE_IMPORT(module, MFTEnum2, EnumerateOnAdapter);
    REPLACE_IMPORT(module, MFTEnumEx, Enumerate);
    REPLACE_IMPORT(module, MFPutWorkItem, PutWorkItem);
}

void ForgetSpareQueues() {
    const std::lock_guard lock(g_mutex);
    g_spareQueues.clear();
}

void SetDecoders(const DecoderOptions& options) {
    const std::lock_guard lock(g_mutex);
    g_options = options;
}

void RaiseDecoderEvent(MediaEventType type, HRESULT status) {
    const std::lock_guard lock(g_mutex);
    for (Decoder* decoder : g_decoders) {
        decoder->QueueEvent(type, GUID_NULL, status, nullptr);
    }
}

void SettleDecoders() {
    const std::lock_guard lock(g_workMutex);
    g_workMutex.WaitUntil([] { return g_workItems == 0; });
}

int LiveDecoders() {
    const std::lock_guard lock(g_mutex);
    return static_cast<int>(g_decoders.size());
}

}  // namespace cvdmft::host
