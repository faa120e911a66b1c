/*
 * Checks the routines that carry planes from frame to frame. The caller holds the history and
 * passes it back in, so a test is a sequence of calls whose order decides the expected values.
 */
#include "blur/imaging/library/frame_history.h"

#include <gtest/gtest.h>

#include <climits>

#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(FrameHistory, DifferencesStartOnTheSecondFrame) {
    Image output(2, 1, 7);
    PlaneBuffer<int32_t> previous(2, 1), current(2, 1, INT_MIN);
    abs_diff_x8_i32(previous, current, output);
    Image previous_a(2, 1), previous_b(2, 1);
    motion_mask_2(previous_a, Image(2, 1, 50), previous_b, Image(2, 1, 90), output, 10);
    EXPECT_EQ(output, Image(2, 1, 7));

    current.at(0, 0) += 3;
    // INT_MAX less INT_MIN does not fit 32 bits and still has to end as 255.
    current.at(1, 0) = INT_MAX;
    abs_diff_x8_i32(previous, current, output);
    EXPECT_EQ(output, ImageOf({{24, 255}}));
    // The two differences are added: 5 + 4 = 9 stays below the limit of 10, and 5 + 5 reaches it.
    motion_mask_2(previous_a, ImageOf({{55, 45}}), previous_b, ImageOf({{86, 95}}), output, 10);
    EXPECT_EQ(output, ImageOf({{0, 255}}));
}

TEST(FrameHistory, RingForgetsAfterTenPlanes) {
    std::vector<Image> storage(10, Image(1, 1, 255));
    PlaneRing ring;
    std::ranges::copy(storage, ring.planes.begin());
    Image output(1, 1);
    for (int frame = 0; frame < 13; ++frame) {
        ring_max_push(Image(1, 1, 100 - frame), ring, output);
        // Frame 10 pushes out the 100 of frame 0, so the maximum falls to 99. The 255 that the
        // planes start with must not show.
        EXPECT_EQ(output.at(0, 0), 100 - std::max(frame - 9, 0));
    }
}

class TemporalMask : public testing::Test {
protected:
    std::vector<int> state() const { return {counter.at(0, 0), reference.at(0, 0), deviation.at(0, 0)}; }

    // The mask is new for each call, while the fixture's planes keep their state between calls.
    template <typename Routine, typename... Rest>
    int run(Routine routine, uint8_t luma, uint8_t level, Rest&... rest) {
        Image mask(1, 1, level);
        routine(Image(1, 1, luma), mask, {counter, reference, deviation}, rest...);
        return mask.at(0, 0);
    }

    Image counter{1, 1}, reference = counter, deviation = counter, smoothed = counter;
};

TEST_F(TemporalMask, ForegroundThatLooksLikeTheBackgroundTakesBackItsHistory) {
    run(temporal_smooth_mask, 100, 40, smoothed);
    run(temporal_smooth_mask, 110, 199, smoothed);
    // The figures fit a step of a sixteenth, rounded: 100 + 10 / 16 gives 101, and 40 + 159 / 16
    // gives 50.
    EXPECT_EQ(state(), (std::vector{2, 101, 1}));
    EXPECT_EQ(smoothed.at(0, 0), 50);

    EXPECT_EQ(run(temporal_smooth_mask_2, 117, 200, smoothed), 200);
    // 116 is 15 from the reference, where 117 was 16 away and changed nothing. The 200 moves an
    // eighth of the way to the smoothed 50, which gives 181.
    EXPECT_EQ(run(temporal_smooth_mask_2, 116, 200, smoothed), 181);
    EXPECT_EQ(run(temporal_smooth_mask, 116, 200, smoothed), 181);
    EXPECT_EQ(state(), (std::vector{1, 101, 1}));
}

// Also catches a pixel that is learnt as background because its own fading took it below the threshold.
TEST_F(TemporalMask, ForegroundInLongStableBackgroundFades) {
    for (int frame = 0; frame < 30; ++frame) {
        // The level is full up to frame 8 and then loses 12.5 a frame: 100 at frame 16 and 0 from
        // 24 on.
        EXPECT_EQ(run(temporal_fade_fg, 100, 200), frame < 8 ? 200 : (24 - std::min(frame, 24)) * 200 / 16);
        run(temporal_fade_mask, 100, 99);
    }
    EXPECT_EQ(run(temporal_fade_fg, 100, 199), 199);
    EXPECT_EQ(run(temporal_fade_mask, 100, 100), 0);
    EXPECT_EQ(state(), (std::vector{23, 100, 0}));
}

}  // namespace
}  // namespace cvdmft::blur
