/*
 * Draws head and shoulder spans from flat infrared and colour planes, so that a single level in
 * the difference plane marks the pixels a routine took. Counting that level, or comparing masks,
 * then gives the shape of the span.
 */
#include "blur/segmentation/library/body_contour_variants.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(BodyContourVariants, SpansFollowTheirOwnDifference) {
    const Image ir(16, 1, 60), rgb(16, 1, 255), gate = MaskOf({"......#..#......"});
    const RoiRect head{0, 0, 7, 9};
    Scratch scratch;
    for (const int threshold : {55, 56}) {
        Image difference(16, 1);
        find_head_contour_2(ir, rgb, gate, difference, threshold, 11, head, Image(16, 1, 5), scratch);
        EXPECT_EQ(CountOf(difference, 45), threshold == 55 ? 14 : 0);
    }
    Image difference(16, 1, 99), mask(16, 1);
    find_head_contour_fixed(ir, rgb, gate, difference, mask, head, scratch);
    EXPECT_EQ(CountOf(difference, 48), 4);
    // The span runs between the gate's two marks, columns 6 and 9, both included.
    EXPECT_EQ(mask, MaskOf({"......####......"}));
}

TEST(BodyContourVariants, SilhouetteHasSlopingShouldersAndStaysOnThePlane) {
    const Image ir(9, 5, 60), rgb(9, 5, 64);
    const RoiRect head{1, 2, 3, 4};
    Image difference(9, 5), mask = difference, plain = difference, masked = difference;
    head_column_diff(ir, rgb, difference, mask, 68, head);
    head_column_diff_2(ir, rgb, plain, head, 8);
    head_column_diff_masked(ir, rgb, masked, Image(9, 5, 200), head, 8);
    // The head's columns 3..4 widen to 1..6 and 0..7 in the rows below, and the last row is
    // clipped to the plane's 9 columns.
    EXPECT_EQ(mask, MaskOf({".........", "...##....", ".######..", "########.", "#########"}));
    EXPECT_EQ(CountOf(difference, 58), CountOf(mask, 255));
    EXPECT_EQ(plain, difference);
    EXPECT_EQ(masked, Image(9, 5));
}

}  // namespace
}  // namespace cvdmft::blur
