#include "blur/segmentation/library/plane_freeze.h"

#include <gmock/gmock.h>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Blocks of 20 x 20: an inner one is judged on 40 x 40 pixels, of which four must change.
constexpr int kSide = 160;

TEST(PlaneFreeze, AChangedBlockIsHeldUntilItsThirdQuietCall) {
    YuvPicture saved(kSide, kSide, {100, 1, 2});
    FreezeCounters counters{};
    const auto show = [&](int changed_pixels, int colour) {
        YuvPicture current(kSide, kSide, {105, colour, colour});
        FillRectangle(current.y, 45, 50, changed_pixels, 1, 110);
        block_freeze({current.y, saved.y}, {current.u, saved.u}, {current.v, saved.v}, counters);
        EXPECT_EQ(current.at(100, 100), (Yuv{105, colour, colour}));
        return current.at(59, 59);
    };
    EXPECT_EQ(show(3, 10), (Yuv{105, 10, 10}));
    EXPECT_EQ(show(4, 20), (Yuv{100, 10, 10}));
    EXPECT_EQ(counters[2 * 8 + 2], 3);
    EXPECT_EQ(show(0, 30), (Yuv{100, 10, 10}));
    EXPECT_EQ(show(0, 40), (Yuv{100, 10, 10}));
    EXPECT_EQ(show(0, 50), (Yuv{105, 50, 50}));
    EXPECT_EQ(saved.at(59, 59), (Yuv{100, 50, 50}));
}

TEST(PlaneFreeze, TheReferenceTakesBlocksWhoseSurroundingsChanged) {
    YuvPicture reference(kSide, kSide, {100, 100, 100});
    YuvPicture picture(kSide, kSide, {103, 103, 103});
    picture.Fill(60, 50, 4, 1, {103, 103, 104});
    block_reference_update(picture, reference);
    EXPECT_EQ(reference.at(40, 40), (Yuv{103, 103, 103}));
    EXPECT_EQ(reference.at(39, 40), (Yuv{100, 100, 100}));
    EXPECT_EQ(reference.at(79, 59), (Yuv{103, 103, 103}));
    EXPECT_EQ(reference.at(80, 59), (Yuv{100, 100, 100}));
}

// A window reaches four pixels back and five ahead.
TEST(PlaneFreeze, PixelsFreezeByTheirOwnChangeOrTheirWindows) {
    Scratch scratch;
    YuvPicture saved(30, 1, {1, 0, 3});
    YuvPicture current(30, 1, {7, 1, 9});
    current.u.at(10, 0) = 91;
    current.u.at(22, 0) = 14;
    current.u.at(24, 0) = 15;
    pixel_freeze({current.y, saved.y}, {current.u, saved.u}, {current.v, saved.v}, scratch);
    for (int x = 0; x < 30; ++x) {
        const bool frozen = (x >= 5 && x <= 14) || x == 24;
        const int tested = x == 22 ? 14 : 1;
        EXPECT_EQ(current.at(x, 0), (frozen ? Yuv{1, 0, 3} : Yuv{7, tested, 9})) << x;
        EXPECT_EQ(saved.at(x, 0), (frozen ? Yuv{1, 0, 3} : Yuv{1, tested, 9})) << x;
    }
}

TEST(PlaneFreeze, MotionRenewsTheReferenceAndHoldsThePlane) {
    const struct {
        Yuv everywhere, centre;
        bool renewed, held;
    } cases[] = {
        {{0, 1, 0}, {2, 1, 1}, false, false}, {{0, 0, 0}, {2, 2, 1}, true, false},
        {{0, 0, 0}, {5, 5, 5}, true, true},   {{1, 0, 1}, {0, 0, 0}, false, true},
        {{1, 0, 1}, {0, 2, 0}, true, true},   {{255, 255, 255}, {0, 0, 1}, true, true},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        YuvPicture picture(12, 12, c.everywhere);
        picture.Fill(5, 5, 1, 1, c.centre);
        YuvPicture reference(12, 12);
        pixel_reference_update(picture, reference, scratch);
        EXPECT_EQ(reference.at(5, 5), c.renewed ? c.centre : Yuv{});

        YuvPicture previous(12, 12);
        Image current(12, 12, 9), saved(12, 12, 4);
        pixel_freeze_plane(picture, previous, {current, saved}, scratch);
        EXPECT_EQ(current.at(5, 5), c.held ? 4 : 9);
        EXPECT_EQ(saved, current);
        EXPECT_EQ(previous.v, picture.v);
    }
}

}  // namespace
}  // namespace cvdmft::blur
