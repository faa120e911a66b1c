#include "blur/segmentation/library/gap_filling.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "blur/segmentation/head_scene.h"
#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr int kWidth = 240;
constexpr int kHeight = 50;

// Foreground with a slot of background from row 32 down.
Image Slotted(int left, int width) {
    Image mask(kWidth, kHeight, 255);
    FillRectangle(mask, left, 32, width, kHeight - 32, 0);
    return mask;
}

TEST(GapFilling, NarrowEnclosedGapsOfTheRightColourAreFilled) {
    const struct {
        int left, width;
        Yuv colour;
        bool enclosed, dark, dark_grey, horizontal;
    } cases[] = {
        {80, 59, {119, 135, 121}, true, true, true, true},     {80, 60, {119, 136, 128}, true, true, false, false},
        {80, 61, {50, 128, 128}, false, false, false, false},  {80, 10, {120, 128, 128}, true, false, false, true},
        {230, 10, {50, 128, 128}, false, false, false, false}, {20, 10, {50, 128, 128}, true, true, true, false},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const YuvPicture picture(kWidth, kHeight, c.colour);
        const auto expect = [&](bool filled, auto fill) {
            Image mask = Slotted(c.left, c.width);
            fill(mask);
            EXPECT_TRUE(mask == Slotted(c.left, filled ? 0 : c.width));
        };
        expect(c.enclosed, [&](Plane mask) { fill_enclosed_gaps(mask, scratch); });
        expect(c.dark, [&](Plane mask) { fill_dark_gaps_y(mask, picture.y, scratch); });
        expect(c.dark_grey, [&](Plane mask) { fill_dark_gaps(mask, picture, scratch); });
        expect(c.horizontal, [&](Plane mask) { fill_horizontal_gaps(mask, scratch); });
    }
}

TEST(GapFilling, FloodsDifferInWhatTheyTake) {
    const Image mask(4, 3);
    YuvPicture picture(4, 3, {50, 128, 128});
    picture.Fill(2, 0, 1, 3, {50, 128, 200});
    picture.Fill(3, 0, 1, 3, {200, 128, 128});
    Scratch scratch;
    ScratchScope scope(scratch);
    RegionFinder finders[] = {{4, 3, scope}, {4, 3, scope}, {4, 3, scope}};
    const Gap all = flood_gap_dark(mask, picture, finders[0], {1, 1});
    EXPECT_EQ(all.box, (RoiRect{1, 2, 1, 3}));
    EXPECT_DOUBLE_EQ(all.dark_fraction, 2.0 / 7);
    EXPECT_EQ(flood_gap_y(mask, picture.y, finders[1], {1, 1}).box, (RoiRect{1, 2, 1, 2}));
    EXPECT_EQ(flood_dark_region(mask, picture, finders[2], {1, 1}).box, (RoiRect{1, 2, 1, 1}));
}

TEST(GapFilling, EmptyColumnsBetweenForegroundComeFromTheFallback) {
    const Image source = ImageOf({{0, 255, 0, 0, 0, 0}, {9, 0, 9, 9, 255, 0}});
    const Image spare = ImageOf({{7, 7, 7, 7, 7, 7}, {7, 7, 255, 254, 7, 7}});
    Image mask = source, fallback = spare;
    fill_mask_columns(mask, fallback, {1, 1, 0, 5});
    EXPECT_EQ(mask, ImageOf({{0, 255, 0, 0, 0, 0}, {0, 7, 255, 254, 255, 0}}));
    EXPECT_EQ(fallback, mask);

    mask = source, fallback = spare;
    fill_mask_columns_ref(mask, fallback, Image(6, 2, 11), {0, 1, 1, 3});
    EXPECT_EQ(mask, ImageOf({{0, 255, 7, 7, 0, 0}, {9, 0, 0, 254, 255, 0}}));

    fill_mask_columns(mask, fallback, {-1, 1, 0, 5});
    EXPECT_EQ(mask, Image(6, 2));
    EXPECT_EQ(fallback, mask);
}

// The column fill step by step: clear the fallback outside the columns that hold a 255, clear its 255s where the
// reference is dark, copy it into the columns of the range that hold no 255, and copy the mask back over it. The range
// is taken as far as it lies on the plane.
void FillColumnsStepByStep(Image& mask, Image& fallback, const Image* reference, RoiRect range) {
    const int width = mask.view().width, height = mask.view().height;
    if (range.top < 0) {
        mask = fallback = Image(width, height);
        return;
    }
    int leftmost = width, rightmost = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (mask.at(x, y) == 255) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < leftmost || x > rightmost || (reference && fallback.at(x, y) > 254 && reference->at(x, y) < 12)) {
                fallback.at(x, y) = 0;
            }
        }
    }
    const int bottom = std::min(range.bottom, height - 1);
    for (int x = std::max(range.left, 0); x <= std::min(range.right, width - 1); ++x) {
        bool holds_foreground = false;
        for (int y = range.top; y <= bottom; ++y) {
            holds_foreground |= mask.at(x, y) == 255;
        }
        for (int y = range.top; y <= bottom && !holds_foreground; ++y) {
            mask.at(x, y) = fallback.at(x, y);
        }
    }
    fallback = mask;
}

// The fill writes each column once instead of clearing the fallback first. Catches a column taken from beyond the
// columns that hold a 255, a column overwritten although it holds one, a 255 of the fallback that the reference should
// have kept out, a range that reaches off the plane, and a fallback that is not left a copy of the mask.
TEST(GapFilling, ColumnFillsMatchTheirSteps) {
    for (unsigned seed = 0; seed < 300; ++seed) {
        HeadScene scene(seed);
        const Image solid = scene.Mask(scene.Between(0, 8)), grey = scene.Patches(0, 254);
        Image source =
            Drawn({scene.width, scene.height}, [&](int x, int y) { return std::max(solid.at(x, y), grey.at(x, y)); });
        const Image spare_ones = scene.Mask(40), spare_levels = scene.Patches(0, 255);
        Image spare = Drawn({scene.width, scene.height},
                            [&](int x, int y) { return std::max(spare_ones.at(x, y), spare_levels.at(x, y)); });
        const Image reference = scene.Patches(0, 24);
        const RoiRect range = seed % 2 ? scene.WildBox() : scene.Box();
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        for (const Image* with : {static_cast<const Image*>(nullptr), &reference}) {
            Image mask = source, fallback = spare, expected_mask = source, expected_fallback = spare;
            FillColumnsStepByStep(expected_mask, expected_fallback, with, range);
            if (with) {
                fill_mask_columns_ref(mask, fallback, *with, range);
            } else {
                fill_mask_columns(mask, fallback, range);
            }
            ASSERT_EQ(mask, expected_mask) << (with ? "with" : "without") << " reference";
            ASSERT_EQ(fallback, expected_fallback);
        }
    }
}

}  // namespace
}  // namespace cvdmft::blur
