#pragma once

#include "util/com_ptr.h"
#include "util/lock.h"

namespace cvdmft {

// The queue of the events for the frame server; the class that derives from it supplies IUnknown.
// Any thread may call. Once the queue is shut down every call answers MF_E_SHUTDOWN.
class CMediaEventGenerator : public IMFMediaEventGenerator {
public:
    STDMETHODIMP GetEvent(DWORD flags, IMFMediaEvent** event) override;
    STDMETHODIMP BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) override;
    STDMETHODIMP EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) override;
    STDMETHODIMP QueueEvent(MediaEventType type, REFGUID extendedType, HRESULT status,
                            const PROPVARIANT* value) override;
    HRESULT QueueEvent(IMFMediaEvent* event);

protected:
    CMediaEventGenerator() = default;
    ~CMediaEventGenerator() { ShutdownEventQueue(); }

    HRESULT CreateEventQueue();
    HRESULT ShutdownEventQueue();

private:
    // Calls go to the queue outside the lock, because GetEvent may wait.
    ComPtr<IMFMediaEventQueue> Queue();

    CriticalSection m_lock;
    ComPtr<IMFMediaEventQueue> m_queue;
};

}  // namespace cvdmft

// So that ComObject answers for the interface that this class implements.
ATTACH_INTERFACE_ID(cvdmft::CMediaEventGenerator, __uuidof(IMFMediaEventGenerator))
