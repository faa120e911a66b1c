/*
 * Puts replacements for the time, sleep and wait functions into a module's imports. The time
 * functions all derive from Microseconds, so the counter and the ticks agree whether the clock
 * runs or is frozen. Clock has no data of its own: its state is the two atomics here, shared by
 * the whole process. Sleeps and waits still take real time when the clock is frozen, and do not
 * move it.
 */
#include "host/clock.h"

#include <atomic>
#include <ctime>

#include "host/patch.h"

namespace cvdmft::host {
namespace {

using std::chrono::microseconds;

// Makes the frequency 10,000,000 counts a second; Counter and CounterFrequency must use the same
// factor.
constexpr LONGLONG kCountsPerMicrosecond = 10;

// Zero while the clock runs.
std::atomic<int64_t> g_frozenMicroseconds = 0;
std::atomic<DWORD> g_waitDivisor = 1;

int64_t Microseconds() {
    // Read once, so that the test and the result agree even if another thread changes it in
    // between.
    const int64_t frozen = g_frozenMicroseconds;
    const auto real = std::chrono::steady_clock::now().time_since_epoch();
    return frozen != 0 ? frozen : std::chrono::duration_cast<microseconds>(real).count();
}

template <typename Count>
Count WINAPI Milliseconds() {
    return static_cast<Count>(Microseconds() / 1000);
}

BOOL WINAPI Counter(LARGE_INTEGER* count) {
    count->QuadPart = Microseconds() * kCountsPerMicrosecond;
    return TRUE;
}

BOOL WINAPI CounterFrequency(LARGE_INTEGER* frequency) {
    frequency->QuadPart = 1'000'000 * kCountsPerMicrosecond;
    return TRUE;
}

DWORD Shortened(DWORD milliseconds) {
    // Rounded up, so that a short wait does not become a mere poll: 10 ms with a divisor of 4
    // gives 13 / 4 = 3. Zero stays zero, and INFINITE is passed on as it is.
    return milliseconds == INFINITE ? INFINITE : (milliseconds + g_waitDivisor - 1) / g_waitDivisor;
}

void WINAPI ShortSleep(DWORD milliseconds) {
    Sleep(Shortened(milliseconds));
}

DWORD WINAPI ShortWait(HANDLE object, DWORD milliseconds) {
    return WaitForSingleObject(object, Shortened(milliseconds));
}

DWORD WINAPI ShortWaitForMany(DWORD count, const HANDLE* objects, BOOL all, DWORD milliseconds) {
    return WaitForMultipleObjects(count, objects, all, Shortened(milliseconds));
}

}  // namespace

void Clock::Attach(HMODULE module) {
    g_frozenMicroseconds = 0;
    g_waitDivisor = 1;
    REPLACE_IMPORT(module, QueryPerformanceCounter, Counter);
    REPLACE_IMPORT(module, QueryPerformanceFrequency, CounterFrequency);
    REPLACE_IMPORT(module, GetTickCount, Milliseconds<DWORD>);
    REPLACE_IMPORT(module, GetTickCount64, Milliseconds<ULONGLONG>);
    REPLACE_IMPORT(module, clock, Milliseconds<std::clock_t>);
    REPLACE_IMPORT(module, Sleep, ShortSleep);
    REPLACE_IMPORT(module, WaitForSingleObject, ShortWait);
    REPLACE_IMPORT(module, WaitForMultipleObjects, ShortWaitForMany);
}

// On a whole millisecond, so that every run rounds alike.
void Clock::Freeze() {
    // Goes to the next millisecond and not the last, so that time does not step back: 5400
    // microseconds freeze at 6000. The result is also never 0, which would mean a running clock.
    g_frozenMicroseconds = (Milliseconds<int64_t>() + 1) * 1000;
}

void Clock::Advance(microseconds time) {
    if (g_frozenMicroseconds != 0) {
        g_frozenMicroseconds += time.count();
    }
}

void Clock::ShortenWaits(DWORD factor) {
    // Must be at least 1, since Shortened divides by it.
    g_waitDivisor = factor;
}

}  // namespace cvdmft::host
