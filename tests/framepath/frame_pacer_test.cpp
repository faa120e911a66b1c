/*
 * Plays made-up arrival and departure times to a FramePacer and checks which frames it admits and
 * what average interval it reports. Play calls Admit for each step and Finish when an admitted
 * frame leaves. A long stay shows its cost only at a later frame, which Admit then refuses.
 */
#include "framepath/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace cvdmft {
namespace {

// A frame arrives `idle` ms after the last one has left and, if it is admitted, takes `work` ms.
struct Step {
    int idle;
    int work;
    bool admitted = true;
    uint32_t irFlag = 0;
};

constexpr bool kDropped = false;

// One moment in both units: milliseconds, and a counter of 10,000,000 a second, hence 10,000
// counts to the millisecond.
FrameClock At(int milliseconds) {
    return {static_cast<uint32_t>(milliseconds), int64_t{milliseconds} * 10'000, 10'000'000};
}

// The clock and the pacer's history run on from step to step, so the order of steps matters. A
// dropped frame adds only its idle time and gets no Finish.
void Play(FramePacer& pacer, PacedFrame frame, const std::vector<Step>& steps, int start = 5000) {
    int now = start;
    for (const Step& step : steps) {
        frame.irFlag = step.irFlag;
        now += step.idle;
        ASSERT_EQ(pacer.Admit(frame, At(now)), step.admitted) << "frame " << &step - steps.data();
        if (step.admitted) {
            now += step.work;
            pacer.Finish(frame, At(now));
        }
    }
}

// At 30 frames a second, each limit from both sides.
TEST(FramePacer, DropsByTheRuleOfEachRoad) {
    constexpr PacedFrame kPlain{};
    constexpr PacedFrame kBlur{FrameSource::Camera, 0, true, false};
    constexpr PacedFrame kDecodedBlurOn{FrameSource::Decoder, 0, true, true};
    constexpr PacedFrame kDecodedBlurOff{FrameSource::Decoder, 0, true, false};
    // In the first row a stay of 66 ms, twice 33, is allowed, but 67 costs the next frame. In the
    // second, 32 ms and then a gap of 2 cost a frame, while 31 with a gap of 2 or 40 with a gap of
    // 3 do not.
    const struct {
        const char* name;
        PacedFrame frame;
        std::vector<Step> steps;
    } cases[] = {
        {"two intervals", kPlain, {{0, 66}, {20, 67}, {20, 0, kDropped}, {0, 0}}},
        {"back to back", kPlain, {{0, 31}, {2, 40}, {3, 32}, {2, 0, kDropped}, {0, 0}}},
        {"blur: back to back", kBlur, {{0, 64}, {2, 66}, {3, 65}, {2, 0, kDropped}, {9, 67}, {9, 0, kDropped}}},
        {"blur: a late IR frame costs the next colour frame",
         kBlur,
         {{0, 70}, {1, 1, true, 2}, {30, 1, true, 2}, {30, 0, kDropped}, {30, 0}}},
        {"blur: an IR frame that did not wait costs nothing", kBlur, {{0, 70}, {3, 1, true, 2}, {30, 0}}},
        {"decoder: back to back", kDecodedBlurOn, {{0, 47}, {4, 51}, {5, 48}, {4, 0, kDropped}}},
        {"decoder: too long", kDecodedBlurOn, {{0, 51}, {20, 52}, {20, 0, kDropped}, {20, 0, true, 1}}},
        {"decoder: lit frames without blur",
         kDecodedBlurOff,
         {{0, 1}, {9, 0, kDropped, 2}, {9, 0, kDropped, 1}, {9, 0}}},
        {"decoder without blur support", {FrameSource::Decoder}, {{0, 60}, {3, 1, true, 2}}},
    };
    for (const auto& [name, frame, steps] : cases) {
        SCOPED_TRACE(name);
        FramePacer pacer;
        pacer.SetFrameRate(FrameRate{30, 1});
        Play(pacer, frame, steps);
    }
}

// Catches a division by zero.
TEST(FramePacer, FindsAnIntervalForAnyRate) {
    // A missing, zero or sub-1 rate falls back to 33 ms. 30000/1001 is cut to 29 frames, and
    // 1000/29 gives 34; 5000 frames a second would give 0 and is raised to 1.
    const std::pair<std::optional<FrameRate>, int> cases[] = {
        {std::nullopt, 33},    {FrameRate{30, 0}, 33},  {FrameRate{0, 1}, 33},
        {FrameRate{1, 2}, 33}, {FrameRate{5000, 1}, 1}, {FrameRate{30000, 1001}, 34},
    };
    for (const auto& [rate, interval] : cases) {
        FramePacer pacer;
        pacer.SetFrameRate(rate);
        Play(pacer, {}, {{0, 2 * interval}, {3, 2 * interval + 1}, {3, 0, kDropped}});
    }
}

// The denoiser is switched by this average.
TEST(FramePacer, AveragesTheTimeBetweenArrivals) {
    FramePacer pacer;
    pacer.SetFrameRate(FrameRate{30, 1});
    Play(pacer, {}, {{0, 10}, {58, 10}, {90, 10}});
    // Arrivals are 10 + 58 = 68 and 10 + 90 = 100 ms apart. Each new gap weighs one fifth,
    // starting from the 33 of the rate: (68 + 132) / 5 = 40, then (100 + 160) / 5 = 52.
    EXPECT_EQ(pacer.AverageInterval(), (100 + 4 * ((68 + 4 * 33) / 5)) / 5);

    // Catches the pause between two streams taken as one slow frame, which would switch the denoiser on.
    pacer.ForgetLastFrame();
    Play(pacer, {}, {{0, 10}, {30, 10}}, 60'000);
    // The average starts from 33 again, not from 52, and the first frame of the new stream adds no
    // gap.
    EXPECT_EQ(pacer.AverageInterval(), (40 + 4 * 33) / 5);
}

}  // namespace
}  // namespace cvdmft
