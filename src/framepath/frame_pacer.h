#pragma once

#include <cstdint>
#include <optional>

#include "framepath/frame_source.h"
#include "util/media_types.h"

namespace cvdmft {

// One reading of the system's two clocks.
struct FrameClock {
    static FrameClock Now();

    uint32_t tickCount = 0;
    int64_t counter = 0;
    int64_t frequency = 1;
};

// What the pacing rules ask about a frame besides its time.
struct PacedFrame {
    FrameSource source = FrameSource::Camera;
    uint32_t irFlag = 0;
    bool blurSupported = false;
    bool blurOn = false;
};

// Drops a frame when the pin runs late, rather than let the delay grow. Times are in milliseconds.
class FramePacer {
public:
    // A missing rate, or one below a frame a second, counts as the usual 30.
    void SetFrameRate(std::optional<FrameRate> rate);
    uint32_t FramesPerSecond() const { return m_frameRate; }
    int64_t AverageInterval() const { return m_avgFrameInterval; }

    // Times the arrival of a frame. False if it is to be dropped.
    bool Admit(const PacedFrame& frame, FrameClock now);
    // Times the admitted frame as it is queued.
    void Finish(const PacedFrame& frame, FrameClock now);
    // When the stream stops, so that its last frame does not count against the next stream.
    void ForgetLastFrame();

private:
    static constexpr uint32_t kDefaultFrameRate = 30;

    int64_t Interval() const;
    // Gives the counter ticks for which the pin has been idle.
    int64_t TimeArrival(FrameClock now);
    bool IsLate(int64_t idle) const;
    bool IsUnwantedWithBlur(const PacedFrame& frame, int64_t idle);
    void NoteDrop(FrameClock now);

    uint32_t m_frameRate = kDefaultFrameRate;
    uint32_t m_rateDenominator = 0;

    bool m_timingStarted = false;
    bool m_hasLastArrival = false;  // Of this stream.
    uint32_t m_lastInFrameTime = 0;
    uint32_t m_lastOutFrameTime = 0;
    uint32_t m_lastPreFrameTime = 0;
    int64_t m_avgFrameInterval = 0;
    int64_t m_referenceCounter = 0;  // The end of the last frame or, while it has not ended, its start.
    int64_t m_LastSpendTime = 0;
    int32_t m_dropFrameNum = 0;  // For the trace only.
    bool m_bIrOverrun = false;
};

}  // namespace cvdmft
