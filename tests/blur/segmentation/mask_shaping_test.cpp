/*
 * Checks the mask helpers one by one on planes small enough to draw. Boxes are given as top,
 * bottom, left, right. Outputs are often prefilled with an odd value, which shows whether a
 * function overwrites a pixel or leaves it alone.
 */
#include "blur/segmentation/mask_shaping.h"

#include <gtest/gtest.h>

#include <array>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(MaskShaping, BoundsAndCountsTakeAnyNonZeroPixel) {
    const Image mask = ImageOf({{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 9, 0, 0}});
    EXPECT_EQ(mask_bbox(mask), (MaskBox{1, 3, 1, 2}));
    EXPECT_EQ(mask_bbox(Image(4, 4)), MaskBox{});
    EXPECT_EQ(count_mask_above(mask, {0, 1, 0, 0}), 0);
    // The bottom row itself is not counted: a bottom of 1 missed the pixel in row 1, and 9, which
    // is past the plane, still misses the one in row 3.
    EXPECT_EQ(count_mask_above(mask, {0, 9, 0, 0}), 1);
    EXPECT_EQ(count_mask_above(mask, {}), -1);
}

TEST(MaskShaping, CoverageCountsAWindowThatStopsShortOfTheFarRim) {
    // Of the 13 pixels within a radius of 2, the rightmost and the lowest are outside the window.
    const Image mask = MaskOf({"#####", ".....", "#...#", ".....", "#####"});
    // Of the 11 pixels left in the window, only the topmost and the leftmost are set.
    EXPECT_EQ(ellipse_coverage(mask, {0, 4, 0, 4}, 1.0f, 1.3f), 2.0f / 11.0f);
    EXPECT_EQ(ellipse_coverage(mask, {0, 0, 0, 4}, 1.0f, 1.3f), 0.0f);
    EXPECT_EQ(ellipse_coverage(mask, {}, 1.0f, 1.3f), -1.0f);
}

TEST(MaskShaping, EllipseIsMirroredFromItsVisibleUpperHalf) {
    // Rows below the centre repeat rows above it, as far as those are visible. In the second case
    // the centre is row 1 and row 0 is repeated in row 2; in the third the centre is row 0 with
    // nothing above it, so one row is filled although the box ends at 2.
    const std::pair<MaskBox, Image> cases[] = {
        {{1, 5, 0, 6}, MaskOf({"......", "......", "#####.", "######", "#####."})},
        {{-1, 3, 2, 8}, MaskOf({"..####", "..####", "..####", "......", "......"})},
        {{-2, 2, 0, 6}, MaskOf({"######", "......", "......", "......", "......"})},
        {{2, 2, 0, 6}, Image(6, 5)},
    };
    for (const auto& [box, expected] : cases) {
        Image mask(6, 5);
        fill_ellipse(mask, box, 1.0f, 1.0f);
        EXPECT_EQ(mask, expected) << box.top;
    }
}

TEST(MaskShaping, ProfileAveragesTheRowsThatHavePixels) {
    Image mask = MaskOf({"#..#....", "........", "...#.#.#"});
    Scratch scratch;
    head_width_profile(mask, scratch);
    // The set rows span 0 to 3 and 3 to 7, so the mean edges are 1.5, cut to 1, and 5. The empty
    // row neither counts nor gets filled.
    EXPECT_EQ(mask, MaskOf({".#####..", "........", ".#####.."}));

    std::array<int32_t, 8> smooth{};
    moving_average(std::array{60, 0, 0, 0, 0, 0, 0, -25}, smooth, 10);
    // The window reaches five entries to each side and is cut at the ends, with the divisor
    // following: 60 / 6 = 10, 60 / 7 = 8, then 35 / 8 = 4. Division cuts towards zero, so -25 / 7
    // gives -3.
    EXPECT_EQ(smooth, (std::array{10, 8, 4, 4, 4, 4, -3, -4}));
}

TEST(MaskShaping, EdgeFadesOnlyWithoutSupport) {
    // A step is 0.955 pixels, so the ramp rises by 255 * 0.955 / 5.
    Image mask = ImageOf({{0, 255, 255, 255, 255, 254, 254}});
    Scratch scratch;
    fade_mask_edge(mask, ImageOf({{0, 29, 30, 0, 0, 0, 0}}), ImageOf({{0, 9, 0, 10, 0, 0, 0}}), 5, 30, 10, scratch);
    // 29 and 9 are one short of supporting column 1, while 30 and 10 each suffice alone. Farther
    // in, the ramp gives 194 and 243 at the fourth and fifth step; it only lowers values, so the
    // last 254 stays.
    EXPECT_EQ(mask, ImageOf({{0, 48, 255, 255, 194, 243, 254}}));
}

TEST(MaskShaping, MergeOnlyAddsSupportedPixels) {
    Image mask = ImageOf({{0, 0, 0, 0, 7}});
    merge_masks(ImageOf({{1, 1, 1, 0, 1}}), ImageOf({{51, 0, 50, 99, 99}}), ImageOf({{0, 51, 50, 99, 99}}), mask);
    // Either map supports a pixel with more than 50. A pixel already set keeps its value of 7.
    EXPECT_EQ(mask, ImageOf({{255, 255, 0, 0, 7}}));
}

TEST(MaskShaping, ShiftDropsWhatLeavesThePlane) {
    const Image source = ImageOf({{1, 1, 0}, {0, 1, 1}});
    Image shifted(3, 2, 9);
    shift_mask_copy(source, shifted, 1, -1);
    EXPECT_EQ(shifted, MaskOf({"..#", "..."}));
    shift_mask_copy(source, shifted, -1, 1);
    EXPECT_EQ(shifted, MaskOf({"...", "#.."}));
    shift_mask_copy(source, shifted, 3, 0);
    EXPECT_EQ(shifted, Image(3, 2));
}

}  // namespace
}  // namespace cvdmft::blur
