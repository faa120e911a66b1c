#pragma once

#include "util/com_object.h"
#include "util/lock.h"
#include "util/result.h"

namespace cvdmft {

// Takes the platform's work items and events to `Target::Invoke`. It keeps its target alive until DropTarget.
template <typename Target>
class CDMFTAsyncCallback : public ComObject<IMFAsyncCallback> {
public:
    CDMFTAsyncCallback(Target* target, DWORD queueId) : m_target(target), m_queueId(queueId) {}

    // E_NOTIMPL leaves the choice of queue to the platform.
    STDMETHODIMP GetParameters(DWORD* flags, DWORD* queueId) override {
        *flags = 0;
        *queueId = m_queueId;
        return E_NOTIMPL;
    }

    STDMETHODIMP Invoke(IMFAsyncResult* result) override {
        const ComPtr<Target> target = CurrentTarget();
        return target ? ExceptionBoundary([&] { return target->Invoke(result); }) : MF_E_SHUTDOWN;
    }

    // The caller holds a reference to the target.
    void DropTarget() {
        const ScopedLock lock(m_lock);
        m_target.Reset();
    }

private:
    ComPtr<Target> CurrentTarget() {
        const ScopedLock lock(m_lock);
        return m_target;
    }

    CriticalSection m_lock;  // Guards the target; never held while the target runs.
    ComPtr<Target> m_target;
    const DWORD m_queueId;
};

}  // namespace cvdmft
