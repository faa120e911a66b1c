#pragma once

#include <atomic>
#include <cstdint>

#include "processors/stream_services.h"
#include "util/worker_thread.h"

namespace cvdmft {

// Restarts a camera whose frames have stopped. Its owner calls under the pin's lock, which the thread never takes.
// Once stopped, it does not use the transform again, not even in its destructor.
class FrameStopWatch {
public:
    explicit FrameStopWatch(IStreamServices& services) : m_services(services) {}

    void NoteFrame() { m_FrameStopPollingCount = 0; }

    bool CanStart() const { return m_thread.CanStart(); }
    void Start();
    // Does nothing without a thread.
    void StopFrameStopDetectThread();

private:
    void ThreadFrameStopDetectProc();
    void ApplyEsdRecovery();

    IStreamServices& m_services;
    std::atomic<uint32_t> m_FrameStopPollingCount = 0;
    WorkerThread m_thread;
};

}  // namespace cvdmft
