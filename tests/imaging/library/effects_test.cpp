#include "imaging/library/effects.h"

#include <gmock/gmock.h>

#include "imaging/library/bayer.h"
#include "support/frames.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Catches the wrong grid, swapped red and blue, a missing flip, and edges that mix colours.
TEST(Bayer, RecoversColourRamps) {
    constexpr FrameSize size{6, 6};
    const auto level = [](int channel, int x, int y) { return 20 + channel * 70 + x * 2 + y * 4; };
    Frame raw;
    Frame raw10;
    for (int i = 0; i < 36; ++i) {
        constexpr int kChannelAt[2][2] = {{1, 0}, {2, 1}};
        raw.push_back(static_cast<uint8_t>(level(kChannelAt[i / 6 % 2][i % 2], i % 6, i / 6)));
        raw10.insert(raw10.end(), {static_cast<uint8_t>(raw[i] << 2 | 3), static_cast<uint8_t>(raw[i] >> 6 | 0xFC)});
    }
    Frame bgr(size.Rgb24Length());
    ASSERT_EQ(BayerToRGB24(raw, size, bgr), bgr.size());
    for (int i = 0; i < 36 * 3; ++i) {
        const int x = i / 3 % 6;
        const int y = 5 - i / 18;
        EXPECT_NEAR(bgr[i], level(i % 3, x, y), x % 5 == 0 || y % 5 == 0 ? 6 : 0) << x << "," << y;
    }

    Frame work(size.Rgb24Length());
    Frame fromRaw10(size.Rgb24Length());
    EXPECT_EQ(BayerRaw10ToRGB24(raw10, size, fromRaw10, work), bgr.size());
    EXPECT_EQ(fromRaw10, bgr);

    Frame yuy2(size.Yuy2Length());
    EXPECT_EQ(BayerToYUY2(raw, size, yuy2, {}, work), yuy2.size());
    EXPECT_LT(yuy2.front(), yuy2[5 * 12]) << "upright: darker at the top";
    EXPECT_FALSE(BayerToYUY2(raw, size, Bytes(yuy2).subspan(1), {}, work));
    EXPECT_FALSE(BayerRaw10ToRGB24(raw, size, bgr, work));
}

// Catches inclusive limits, rounding towards the neutral value, and a strong gain that wraps to the opposite colour.
TEST(Effects, ChromaGainFollowsTheLuma) {
    Frame frame{201, 138, 200, 138, 101, 117, 100, 117, 255, 250, 255, 5};
    EXPECT_EQ(ScaleChromaByLuma(frame, {6, 1}, frame, {200, 150}, {100, 50}), frame.size());
    EXPECT_THAT(frame, ElementsAre(201, 143, 200, 133, 101, 122, 100, 117, 255, 255, 255, 0));
}

// Catches a row step that is ignored.
TEST(Effects, DesaturateSkipsTheGaps) {
    Frame frame{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(DesaturateYUY2(frame, 7, {2, 2}));
    EXPECT_TRUE(DesaturateYUY2(frame, 6, {2, 2}));
    EXPECT_THAT(frame, ElementsAre(1, 128, 3, 128, 5, 6, 7, 128, 9, 128));
}

// Catches swapped curves, and a mask that is misplaced or wraps in the corners, for both sizes of mask.
TEST(Effects, VignetteTonesTheCentreAndDarkensTheCorners) {
    EffectWork work;
    for (const FrameSize size : {FrameSize{160, 121}, {1280, 720}}) {
        // Gray 128 becomes blue 110, green 132, red 174.
        Frame frame = PaintYuy2(size, [](int, int) { return Yuv{126}; });
        ASSERT_TRUE(VignetteToneEffect(frame, size, work));
        const Yuv centre = PixelOf(frame, size, size.width / 2, size.height / 2);
        EXPECT_NEAR(centre.y, 138, 1);
        EXPECT_NEAR(centre.cb, 112, 1);
        EXPECT_NEAR(centre.cr, 148, 1);
        EXPECT_NEAR(PixelOf(frame, size, 2, size.height / 2).y, 138, 1);
        for (const int x : {0, size.width - 1}) {
            for (const int y : {0, size.height - 1}) {
                EXPECT_LT(PixelOf(frame, size, x, y).y, 36);
            }
        }
    }
}

// Catches a wrong stretch, wrong edge limits, and an edge map that is read at another offset.
TEST(Effects, EnhanceStretchesSmoothsAndSharpens) {
    constexpr FrameSize size{8, 6};
    Frame frame = PaintYuy2(size, [](int x, int y) { return Yuv{x == 3 && y == 3 ? 103.0 : 100.0, 110, 140}; });
    EffectWork work;
    ASSERT_TRUE(EnhanceYUY2(frame, 16, size, work));

    // The stretch gives 123, and 129 for the dot. Its edge of 48 counts one up and to the left; the edges of 6
    // around that change nothing; smoothing then spreads the dot from left to right along its row.
    const Frame expected = PaintYuy2(size, [](int x, int y) {
        const int dotRow[] = {123, 123, 125, 125, 123, 123, 123, 123};
        return Yuv{1.0 * (y == 3 ? dotRow[x] : x == 2 && y == 2 ? 139 : 123), 118, 178};
    });
    EXPECT_EQ(frame, expected);
}

}  // namespace
}  // namespace cvdmft::test
