#pragma once

#include "platform/win32.h"

namespace cvdmft {

// A lock that its owning thread may take again. docs/architecture.md gives the order in which locks are taken.
class CriticalSection {
public:
    CriticalSection() { CritSecInit(); }
    ~CriticalSection() { CritSecDelete(); }

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

private:
    friend class ScopedLock;
    friend class ScopedUnlock;
    friend class Condition;

    void CritSecInit() { InitializeCriticalSection(&m_section); }
    void CritSecDelete() { DeleteCriticalSection(&m_section); }
    void CritSecEnter() { EnterCriticalSection(&m_section); }
    void CritSecLeave() { LeaveCriticalSection(&m_section); }

    CRITICAL_SECTION m_section;
};

class [[nodiscard]] ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : m_section(section) { m_section.CritSecEnter(); }
    ~ScopedLock() { m_section.CritSecLeave(); }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CriticalSection& m_section;
};

// Lets go, for a scope, of a lock that this thread holds exactly once.
class [[nodiscard]] ScopedUnlock {
public:
    explicit ScopedUnlock(CriticalSection& section) : m_section(section) { m_section.CritSecLeave(); }
    ~ScopedUnlock() { m_section.CritSecEnter(); }

    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    CriticalSection& m_section;
};

// Waits for state that a CriticalSection guards.
class Condition {
public:
    // The thread holds `section` exactly once.
    template <typename Predicate>
    void Wait(CriticalSection& section, Predicate isMet) {
        while (!isMet()) {
            SleepConditionVariableCS(&m_variable, &section.m_section, INFINITE);
        }
    }

    void WakeAll() { WakeAllConditionVariable(&m_variable); }

private:
    CONDITION_VARIABLE m_variable = CONDITION_VARIABLE_INIT;
};

}  // namespace cvdmft
