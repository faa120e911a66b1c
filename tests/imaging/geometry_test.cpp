#include "imaging/geometry.h"

#include <gmock/gmock.h>

#include <climits>

#include "imaging/region.h"
#include "support/frames.h"
#include "support/native_trace.h"

namespace cvdmft::test {
namespace {

constexpr FrameSize kSize{128, 72};
const Frame kPicture = PaintYuy2(kSize, Waves);

// The waves from (left, top) on, magnified, and with the edges of the frame repeated.
Frame MagnifiedWaves(int left, int top, double across, double down) {
    return PaintYuy2(kSize, [&](int x, int y) {
        return Waves(std::clamp<double>(left + (x + 0.5) / across - 0.5, left, kSize.width - 1),
                     std::clamp<double>(top + (y + 0.5) / down - 0.5, top, kSize.height - 1));
    });
}

// Catches swapped modes, lumas left in their order within a pair, and a missed middle pair or row.
TEST(Mirror, MovesEveryPixelExactly) {
    for (const FrameSize size : {FrameSize{2, 1}, {6, 3}, {150, 5}, {128, 4}}) {
        const Frame source = RandomBytes(size.Yuy2Length());
        for (const uint32_t mode : {0, 1, 2, 3, 5}) {
            Frame frame = source;
            EXPECT_TRUE(MirrorYUY2(frame, size, mode));
            EXPECT_EQ(frame, PaintYuy2(size,
                                       [&](int x, int y) {
                                           return PixelOf(source, size, mode == 1 || mode == 3 ? size.width - 1 - x : x,
                                                          mode >= 2 ? size.height - 1 - y : y);
                                       }))
                << mode;
        }
    }
}

// Catches the wrong direction, a misplaced or distorted picture, and the overflow of a portrait frame.
TEST(Rotate, FitsTheTurnedPictureOnBlack) {
    const std::pair<FrameSize, FrameRect> cases[] = {{{1280, 720}, {437, 0, 405, 720}},
                                                     {{72, 128}, {0, 44, 72, 40}},
                                                     {{64, 64}, {0, 0, 64, 64}},
                                                     {{64, 37}, {21, 0, 21, 37}}};
    for (const auto& [size, place] : cases) {
        const double shrink = 1.0 * std::max(size.width, size.height) / std::min(size.width, size.height);
        for (const int angle : {90, 270}) {
            Frame frame = PaintYuy2(size, Waves);
            Frame work(frame.size());
            ASSERT_TRUE(RotateYUY2(frame, work, size, angle));

            const auto turned = [&, place = place](int x, int y) {
                x -= place.x;
                y -= place.y;
                const int column = angle == 90 ? y : place.height - 1 - y;
                const int row = angle == 90 ? place.width - 1 - x : x;
                const bool inside = x >= 0 && x < place.width && y >= 0 && y < place.height;
                return inside ? Waves((column + 0.5) * shrink - 0.5, (row + 0.5) * shrink - 0.5) : Yuv{16};
            };
            const Frame expected = PaintYuy2(size, [&](int x, int y) {
                const Yuv pixel = turned(x, y);
                const Yuv next = turned(x + 1, y);
                return Yuv{pixel.y, (pixel.cb + next.cb) / 2, (pixel.cr + next.cr) / 2};
            });
            EXPECT_LE(MaxDifference(frame, expected), 4) << size.width << " by " << angle;
        }
    }
}

// Catches angles that are not reduced, and a half turn that is only a flip.
TEST(Rotate, HalfAndWholeTurns) {
    const auto rotated = [](int angle) {
        Frame frame = kPicture;
        Frame work(frame.size());
        EXPECT_TRUE(RotateYUY2(frame, work, kSize, angle));
        return frame;
    };
    EXPECT_EQ(rotated(360), kPicture);
    EXPECT_EQ(rotated(450), rotated(90));
    EXPECT_EQ(rotated(180), PaintYuy2(kSize, [](int x, int y) { return PixelOf(kPicture, kSize, 127 - x, 71 - y); }));
}

// Catches a wrong offset or factor, a view that leaves the frame, and a division by an empty range.
TEST(Zoom, ShowsThePannedView) {
    const struct {
        ZoomView view;
        int left;
        int top;
    } cases[] = {{{200, {0, 20}, {0, 20}}, 32, 18},   {{200, {-10, 20}, {10, 20}}, 0, 36},
                 {{130, {3, 20}, {-4, 20}}, 18, 4},   {{400, {10, 20}, {10, 20}}, 96, 54},
                 {{200, {99, 20}, {-99, 20}}, 64, 0}, {{200, {5, 0}, {5, 0}}, 32, 18},
                 {{100, {5, 20}, {5, 20}}, 0, 0}};
    for (const auto& [view, left, top] : cases) {
        Frame frame = kPicture;
        Frame work(frame.size());
        ASSERT_TRUE(ZoomYUY2(frame, work, kSize, view));
        const double factor = view.percent / 100.0;
        EXPECT_LE(MaxDifference(frame, MagnifiedWaves(left, top, factor, factor)), 2) << left << "," << top;
    }
    Frame frame = kPicture;
    Frame work(frame.size());
    EXPECT_TRUE(ZoomYUY2(frame, work, kSize, {INT_MAX, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}}));
}

// Catches one factor used for both directions.
TEST(Zoom, EnlargesARegion) {
    Frame frame = kPicture;
    Frame work(frame.size());
    ASSERT_EQ(EnlargeRegionYUY2(frame, work, kSize, {48, 42, 80, 30}), PixelStatus::Ok);
    EXPECT_LE(MaxDifference(frame, MagnifiedWaves(48, 42, 1.6, 2.4)), 2);
}

// Catches a failure that has already written, or copies a stale work buffer over the frame.
TEST(Geometry, AFailureLeavesTheFrame) {
    Frame frame = kPicture;
    Frame work(frame.size());
    const Bytes shortFrame = Bytes(frame).subspan(1);
    const Bytes shortWork = Bytes(work).first(100);
    const TraceCapture trace;
    EXPECT_FALSE(RotateYUY2(frame, shortWork, kSize, 90));
    EXPECT_THAT(trace.lines, testing::ElementsAre("<DMFT> rotate zoom not enough zoom ext buffer, need 5760\n"));
    EXPECT_FALSE(RotateYUY2(shortFrame, work, kSize, 90));
    EXPECT_FALSE(RotateYUY2(frame, work, kSize, 45));
    EXPECT_FALSE(RotateYUY2(frame, work, {128, 2}, 90));
    EXPECT_FALSE(MirrorYUY2(shortFrame, kSize, 1));
    EXPECT_FALSE(ZoomYUY2(shortFrame, work, kSize, {200, {}, {}}));
    EXPECT_FALSE(ZoomYUY2(frame, shortWork, kSize, {200, {}, {}}));
    for (const FrameRect region : {FrameRect{}, {-2, 0, 8, 8}, {1, 0, 8, 8}, {122, 0, 8, 8}, {0, 65, 8, 8}}) {
        EXPECT_NE(EnlargeRegionYUY2(frame, work, kSize, region), PixelStatus::Ok);
    }
    EXPECT_EQ(frame, kPicture);
}

// Catches crossed ratios, rounding in place of truncation, and a margin on the whole frame.
TEST(Region, ScalesAndKeepsTheTopMargin) {
    EXPECT_EQ(ConvertRegion({11, 21, 301, 401, 5}, {640, 480}, {1280, 720}, false), (RoiRecord{16, 42, 451, 802, 5}));
    EXPECT_EQ(ConvertRegion({11, 21, 301, 401, 5}, {640, 480}, {1280, 720}, true), (RoiRecord{42, 42, 451, 802, 5}));
    EXPECT_EQ(ConvertRegion({0, 0, 480, 640}, {640, 480}, {1280, 720}, true), (RoiRecord{0, 0, 720, 1280}));
    EXPECT_EQ(ConvertRegion({1, 2, 3, 4}, {0, 480}, {1280, 720}, false), (RoiRecord{1, 2, 3, 4}));

    EXPECT_TRUE(IsRegionValid(std::array{9, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(IsRegionValid(std::array{0, 9, 2, 2, 3, 4}));
    EXPECT_FALSE(IsRegionValid(std::array{0, 9, 1, 2, 4, 4}));
}

}  // namespace
}  // namespace cvdmft::test
