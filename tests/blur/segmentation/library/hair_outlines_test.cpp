/*
 * Fills hair between edge marks around a face box and compares the filled rows and columns with
 * drawn masks. The variants share the same inputs where possible, so their different limits show
 * side by side.
 */
#include "blur/segmentation/library/hair_outlines.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(HairOutlines, SmoothingPullsInJumpsThatTheWideSearchFollows) {
    const YuvImage picture = GreyImage(16, 3, 119);
    const Image edges = MaskOf({"#...........#...", ".....#....#.....", "....#..........#"});
    const RoiRect head{0, 2, 0, 15}, face{0, 2, 5, 10};
    Image wide(16, 3), smoothed = wide, bright = wide;
    Scratch scratch;
    roi_enhance_hair_wide(picture, wide, edges, head, face);
    roi_enhance_hair_smoothed(picture, smoothed, edges, head, face, scratch);
    roi_enhance_hair_wide(GreyImage(16, 3, 120), bright, edges, head, face);
    EXPECT_EQ(wide, MaskOf({"#############...", ".....######.....", "....############"}));
    // In row 0 the left edge at 0 is 5 away from the next row's and is pulled in to 5, while the
    // right edge at 12 is only 2 away and stays.
    EXPECT_EQ(smoothed, MaskOf({".....########...", ".....######.....", "....#######....."}));
    EXPECT_EQ(bright, Image(16, 3));
}

// In the middle column 21 in row 2 beats 20 in row 1, and the 99 below lies outside the box. The
// last column has two equal edges and fills from the upper one.
TEST(HairOutlines, ColumnsFillFromTheirStrongestEdge) {
    Image mask(3, 4);
    roi_hair_columns(GreyImage(3, 4, 0), mask, ImageOf({{99, 0, 0}, {12, 20, 20}, {0, 21, 20}, {0, 99, 0}}),
                     {0, 2, 0, 2});
    // Row 0 is judged by row 1, so the last column's fill reaches it.
    EXPECT_EQ(mask, MaskOf({"..#", "..#", ".##", "..."}));
}

TEST(HairOutlines, FixedLevelsKeepAOneSidedLine) {
    const RoiRect head{0, 0, 0, 9};
    const Image edges(10, 1, 16), luma(10, 1, 130);
    Image loose = MaskOf({".#........"}), strict = MaskOf({".#......#."}), traced = MaskOf({"...#....#."});
    hair_edge_map_140(loose, edges, luma, head, head);
    hair_edge_map_120(strict, edges, luma, head, head);
    hair_edge_trace(traced, edges, head, head);
    // With no mark on the right, the fill stops at column 4, which is (0 + 9) / 2.
    EXPECT_EQ(loose, MaskOf({".####....."}));
    EXPECT_EQ(strict, MaskOf({"........#."}));
    EXPECT_EQ(traced, MaskOf({"...######."}));
}

}  // namespace
}  // namespace cvdmft::blur
