#pragma once

#include <chrono>

#include "platform/win32.h"

namespace cvdmft::host {

// How long to wait for something that must happen, even on a busy machine.
inline constexpr std::chrono::milliseconds kPatience{20'000};

// A lock for std::lock_guard, with a way to wait for the state that it guards. MinGW's std::mutex never closes the
// event that it opens when threads meet, which would hide the handles that the DLL leaks.
class Monitor {
public:
    void lock() { AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }

    void WakeAll() { WakeAllConditionVariable(&m_changed); }

    // The caller holds the lock. False if the time ran out first.
    template <typename Predicate>
    bool WaitUntil(const Predicate& isMet, std::chrono::milliseconds patience = kPatience) {
        const ULONGLONG end = GetTickCount64() + patience.count();
        while (!isMet()) {
            const ULONGLONG now = GetTickCount64();
            if (now >= end) {
                return false;
            }
            SleepConditionVariableSRW(&m_changed, &m_lock, static_cast<DWORD>(end - now), 0);
        }
        return true;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
};

}  // namespace cvdmft::host
