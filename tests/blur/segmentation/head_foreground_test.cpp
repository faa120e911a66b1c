/*
 * Checks how the head box grows around the foreground, and what happens when there is no head. The
 * box, the previous box and the flag are updated in place, so the tests look at each after the
 * call.
 */
#include "blur/segmentation/head_foreground.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blur/segmentation/head_scene.h"
#include "support/native_trace.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(HeadForeground, GrowsTheBoxAndKeepsTheIncomingOne) {
    Image mask(320, 180), copy = mask;
    // Fills 4 of the box's 20 columns over its full height, which gives the traced share of 0.2.
    FillRectangle(mask, 100, 50, 4, 21, 255);
    RoiRect head{50, 70, 100, 119}, previous;
    int face_flag = 0;
    Scratch scratch;
    const TraceCapture trace;
    find_head_fg(mask, copy, head, previous, face_flag, scratch);
    EXPECT_EQ(head, (RoiRect{30, 80, 90, 129}));
    EXPECT_EQ(previous, (RoiRect{50, 70, 100, 119}));
    EXPECT_EQ(face_flag, 1);
    EXPECT_EQ(copy, mask);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"<HEAD_FG> TH : 0.200000\n", "<FACE FLAG> 1\n"}));

    head = {10, 170, 10, 310};
    find_head_fg(mask, copy, head, previous, face_flag, scratch);
    // The box grows by 20 rows upwards and 10 pixels on the other sides, then stops at the 320 by
    // 180 plane.
    EXPECT_EQ(head, (RoiRect{0, 179, 0, 319}));
}

TEST(HeadForeground, WithoutAHeadOnlyForgetsThePreviousBox) {
    Image copy(8, 8, 7);
    RoiRect head, previous{1, 2, 3, 4};
    int face_flag = 0;
    Scratch scratch;
    find_head_fg(Image(8, 8), copy, head, previous, face_flag, scratch);
    EXPECT_EQ(previous, RoiRect{});
    EXPECT_EQ(face_flag, 0);
    EXPECT_EQ(copy, Image(8, 8, 7));
}

}  // namespace
}  // namespace cvdmft::blur
