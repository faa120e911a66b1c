#pragma once

#include <atomic>
#include <functional>

#include "util/handle.h"

namespace cvdmft {

// Whether a thread of this process with that id has not yet ended. An id that cannot be opened for any other reason
// than that no thread has it counts as alive.
bool IsThreadAlive(DWORD threadId);

// A thread that runs until it is asked to stop, and can then be started again. Its owner serialises Start, Join
// and Stop, and declares it after everything that the body uses, so that it is stopped first.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { Stop(); }

    // False while a thread exists, and for good once one could not be created.
    bool CanStart() const { return !m_thread && !m_creationFailed; }
    // From Start until a Join has seen the thread end.
    bool Exists() const { return m_thread != nullptr; }

    // Does nothing unless CanStart.
    void Start(std::function<void()> body);
    void RequestStop();
    // False if the thread has not ended in time.
    bool Join(DWORD milliseconds);
    void Stop();

    // For the body.
    bool ShouldRun() const { return m_shouldRun; }
    // Sleeps unless asked to stop; gives ShouldRun.
    bool Pause(DWORD milliseconds) const { return !m_stopEvent.Wait(milliseconds) && ShouldRun(); }
    HANDLE StopEvent() const { return m_stopEvent.Get(); }

private:
    static DWORD WINAPI Run(void* self);

    std::function<void()> m_body;
    Event m_stopEvent{Event::Kind::ManualReset};
    std::atomic<bool> m_shouldRun = false;
    bool m_creationFailed = false;
    UniqueHandle m_thread;
};

}  // namespace cvdmft
