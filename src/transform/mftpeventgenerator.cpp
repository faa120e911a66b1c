#include "transform/mftpeventgenerator.h"

#include <utility>

#include "util/result.h"

namespace cvdmft {

HRESULT CMediaEventGenerator::GetEvent(DWORD flags, IMFMediaEvent** event) {
    RETURN_IF_NULL(event, E_INVALIDARG);
    const auto queue = Queue();
    return queue ? queue->GetEvent(flags, event) : MF_E_SHUTDOWN;
}

HRESULT CMediaEventGenerator::BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) {
    RETURN_IF_NULL(callback, E_INVALIDARG);
    const auto queue = Queue();
    return queue ? queue->BeginGetEvent(callback, state) : MF_E_SHUTDOWN;
}

HRESULT CMediaEventGenerator::EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) {
    RETURN_IF_NULL(result && event, E_INVALIDARG);
    const auto queue = Queue();
    return queue ? queue->EndGetEvent(result, event) : MF_E_SHUTDOWN;
}

HRESULT CMediaEventGenerator::QueueEvent(MediaEventType type, REFGUID extendedType, HRESULT status,
                                         const PROPVARIANT* value) {
    const auto queue = Queue();
    return queue ? queue->QueueEventParamVar(type, extendedType, status, value) : MF_E_SHUTDOWN;
}

HRESULT CMediaEventGenerator::QueueEvent(IMFMediaEvent* event) {
    const auto queue = Queue();
    return queue ? queue->QueueEvent(event) : MF_E_SHUTDOWN;
}

HRESULT CMediaEventGenerator::CreateEventQueue() {
    const ScopedLock lock(m_lock);
    return MFCreateEventQueue(m_queue.Put());
}

HRESULT CMediaEventGenerator::ShutdownEventQueue() {
    ComPtr<IMFMediaEventQueue> queue;
    {
        const ScopedLock lock(m_lock);
        queue = std::move(m_queue);
    }
    return queue ? queue->Shutdown() : MF_E_SHUTDOWN;
}

ComPtr<IMFMediaEventQueue> CMediaEventGenerator::Queue() {
    const ScopedLock lock(m_lock);
    return m_queue;
}

}  // namespace cvdmft
