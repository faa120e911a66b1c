/*
 * Decides from two clock readings for each frame, at arrival and at queueing, whether a pin has
 * fallen behind and the frame must go. Admit weighs the idle gap before the frame with the time
 * the last finished one took, and Finish then measures this one. Both count from one shared
 * reference counter, so Admit must come before Finish. A drop clears the spent time, so that the
 * same delay is not charged twice.
 */
#include "framepath/frame_pacer.h"

#include <algorithm>

#include "util/frame_metadata.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

// A frame that comes no later than this after the last one left was already waiting for the pin.
constexpr int64_t kBackToBack = 2;
constexpr int64_t kBackToBackFromDecoder = 4;
// What decoding takes out of a frame's time.
constexpr int64_t kDecodingTime = 15;

constexpr int32_t kMaxDropFrameNum = 10;

// Multiplies before it divides to keep fractions of a second: 330,000 counts at 10,000,000 a
// second give 33 ms, where dividing first would give 0.
int64_t ToMilliseconds(int64_t counts, FrameClock clock) {
    return counts * kMillisecondsPerSecond / clock.frequency;
}

}  // namespace

FrameClock FrameClock::Now() {
    LARGE_INTEGER counter{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return {GetTickCount(), counter.QuadPart, std::max<int64_t>(frequency.QuadPart, 1)};
}

void FramePacer::SetFrameRate(std::optional<FrameRate> rate) {
    const auto [numerator, denominator] = rate.value_or(FrameRate{});
    // Whole frames only: 30000/1001 becomes 29. The result is never below 1, which Interval needs
    // as it divides by it.
    m_frameRate = denominator != 0 && numerator >= denominator ? numerator / denominator : kDefaultFrameRate;
    m_rateDenominator = denominator;
}

int64_t FramePacer::Interval() const {
    // Rounds down, to 33 ms at 30 frames a second. Rates above 1000 would give 0, and Finish
    // divides by the result.
    return std::max<int64_t>(kMillisecondsPerSecond / m_frameRate, 1);
}

bool FramePacer::Admit(const PacedFrame& frame, FrameClock now) {
    DbgPrintAs(RoadName(frame.source), "InputMediaType: uFrameMax %d, uFrameMin %d, frameaverageInterval %d\n\n",
               m_frameRate, m_rateDenominator, static_cast<int>(Interval()));
    const int64_t idleCounts = TimeArrival(now);
    const int64_t idle = ToMilliseconds(idleCounts, now);
    DbgPrintAs(RoadName(frame.source), "Diff time %d\n", static_cast<int>(idle));

    const bool drop = frame.blurSupported ? IsUnwantedWithBlur(frame, idle) : IsLate(idle);
    if (drop && !frame.blurSupported) {
        DbgPrint("DiffTime = %d, m_LastSpendTime = %d\n", static_cast<int>(idleCounts),
                 static_cast<int>(m_LastSpendTime));
    }
    if (drop) {
        NoteDrop(now);
    }
    return !drop;
}

int64_t FramePacer::TimeArrival(FrameClock now) {
    int64_t idleCounts = now.counter - m_referenceCounter;
    if (!m_timingStarted) {
        // The first frame has no earlier one to be measured from, so it counts as idle for one
        // whole interval.
        idleCounts = now.frequency * Interval() / kMillisecondsPerSecond;
        m_lastPreFrameTime = now.tickCount;
    }
    // The time since the last stream ended says nothing about the rate of this one.
    if (m_hasLastArrival) {
        // The new gap weighs one fifth: 50 ms after an average of 33 gives (50 + 132) / 5 = 36.
        // The tick subtraction is unsigned, so it holds when the tick count wraps.
        m_avgFrameInterval = (now.tickCount - m_lastInFrameTime + 4 * m_avgFrameInterval) / 5;
    } else {
        m_avgFrameInterval = Interval();
    }
    m_timingStarted = true;
    m_hasLastArrival = true;
    m_lastInFrameTime = now.tickCount;
    m_referenceCounter = now.counter;
    return idleCounts;
}

// At 30 frames a second, a last frame of 40 ms and a gap of 1 ms make 41 > 33, so this one is
// dropped; after a gap of 3 ms it is kept. Above 66 ms the gap no longer matters.
bool FramePacer::IsLate(int64_t idle) const {
    return (idle <= kBackToBack && idle + m_LastSpendTime > Interval()) || m_LastSpendTime > 2 * Interval();
}

// Such a camera sends an IR frame between colour frames, so each has two intervals. The blur needs every IR frame:
// the colour frame that follows a late one is dropped in its place.
bool FramePacer::IsUnwantedWithBlur(const PacedFrame& frame, int64_t idle) {
    const bool decoded = frame.source == FrameSource::Decoder;
    // At 30 frames a second this is 66 ms for a camera's frame and 51 ms for a decoded one.
    const int64_t allowed = 2 * Interval() - (decoded ? kDecodingTime : 0);
    const bool overrun = idle <= (decoded ? kBackToBackFromDecoder : kBackToBack) && idle + m_LastSpendTime > allowed;
    if (decoded && !frame.blurOn && frame.irFlag != 0) {
        return true;
    }
    if (frame.irFlag == kIrFrameFlag) {
        m_bIrOverrun |= overrun;
        return false;
    }
    return overrun || m_LastSpendTime > allowed || m_bIrOverrun;
}

void FramePacer::NoteDrop(FrameClock now) {
    m_LastSpendTime = 0;
    --m_dropFrameNum;
    DbgPrint("already drop frame num %d\n", m_dropFrameNum);
    m_lastOutFrameTime = now.tickCount;
    m_bIrOverrun = false;
    m_lastPreFrameTime = m_lastInFrameTime;
}

void FramePacer::Finish(const PacedFrame& frame, FrameClock now) {
    m_lastOutFrameTime = now.tickCount;
    DbgPrint("time m_lastOutFrameTime:%d,m_lastPreFrameTime: %d m_lastInFrameTime:%d \n ", m_lastOutFrameTime,
             m_lastPreFrameTime, m_lastInFrameTime);
    DbgPrint("current frame spent time %d\n ", m_lastOutFrameTime - m_lastInFrameTime);
    m_lastPreFrameTime = m_lastInFrameTime;
    // Must be taken before the reference moves to this frame's end, from where the next arrival
    // counts its idle time.
    m_LastSpendTime = ToMilliseconds(now.counter - m_referenceCounter, now);
    m_referenceCounter = now.counter;

    const int64_t intervals = m_LastSpendTime / Interval();
    if (m_lastPreFrameTime == 0 || intervals < 1 || frame.blurSupported) {
        return;
    }
    m_dropFrameNum = static_cast<int32_t>(std::min<int64_t>(intervals + 1, kMaxDropFrameNum));
    if (intervals + 1 > kMaxDropFrameNum) {
        DbgPrint("warning come to  max drop frame num %d\n", m_dropFrameNum);
    }
    DbgPrint("total drop frame num %d\n", m_dropFrameNum);
}

void FramePacer::ForgetLastFrame() {
    m_hasLastArrival = false;
    m_lastInFrameTime = 0;
    m_lastOutFrameTime = 0;
    m_lastPreFrameTime = 0;
    m_dropFrameNum = 0;
    m_LastSpendTime = 0;
}

}  // namespace cvdmft
