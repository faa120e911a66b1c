#pragma once

#include <chrono>

#include "platform/win32.h"

namespace cvdmft::host {

// The time as the DLL reads it: the performance counter, the tick counts and the C library's clock. It is the
// real time until it is frozen. There is one in the process, and any thread may call.
class Clock {
public:
    // Makes `module` read this clock, which starts afresh: running, and with waits of their true length.
    void Attach(HMODULE module);

    // From now on only Advance moves the time.
    void Freeze();
    // Does nothing to a clock that runs.
    void Advance(std::chrono::microseconds time);

    // Makes the DLL's sleeps and timed waits, and so the polls of its threads, this many times shorter.
    void ShortenWaits(DWORD factor);
};

}  // namespace cvdmft::host
