#pragma once

#include "util/lock.h"

namespace cvdmft {

// Lets any number of calls run at once until it is closed, so that what they use can then be torn down.
class CallGate {
public:
    // One call's way through the gate; false if the gate was closed.
    class [[nodiscard]] Pass {
    public:
        explicit Pass(CallGate& gate) : m_gate(gate.Enter() ? &gate : nullptr) {}
        ~Pass() {
            if (m_gate) {
                m_gate->Leave();
            }
        }

        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        explicit operator bool() const { return m_gate != nullptr; }

    private:
        CallGate* m_gate;
    };

    // Refuses further calls. False if the gate was closed before.
    bool Close() {
        const ScopedLock lock(m_lock);
        const bool wasOpen = m_open;
        m_open = false;
        return wasOpen;
    }

    // Returns when the last call has left. The caller holds no pass, and no lock that a call may need.
    void WaitUntilEmpty() {
        const ScopedLock lock(m_lock);
        m_empty.Wait(m_lock, [this] { return m_calls == 0; });
    }

private:
    bool Enter() {
        const ScopedLock lock(m_lock);
        m_calls += m_open ? 1 : 0;
        return m_open;
    }

    void Leave() {
        const ScopedLock lock(m_lock);
        if (--m_calls == 0) {
            m_empty.WakeAll();
        }
    }

    CriticalSection m_lock;
    Condition m_empty;
    int m_calls = 0;
    bool m_open = true;
};

}  // namespace cvdmft
