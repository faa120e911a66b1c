/*
 * Feeds small pictures to the box measures and compares means, bright fractions and colour
 * distances, also for boxes that are empty or partly off the picture.
 */
#include "blur/imaging/library/box_measures.h"

#include <gmock/gmock.h>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr RoiRect kNoBox;
constexpr RoiRect kEmptyBox{0, 0, 2, 1};

TEST(BoxMeasures, MeansSplitSkinFromTheRestAndRefuseEmptyBoxes) {
    const YuvPicture picture = RowOf({{150, 110, 150}, {101, 85, 180}, {40, 128, 128}, {61, 84, 180}});
    // This box is larger than the row and is cut to it: (150 + 101) / 2 gives 125 for skin and (40
    // + 61) / 2 gives 50 for the rest. A negative top is refused instead.
    const RoiRect all{0, 5, 0, 9};
    EXPECT_EQ(box_mean_value(picture.y, all), 88);
    EXPECT_EQ(mean_luma_skin(picture, all, all), 125);
    EXPECT_EQ(mean_luma_nonskin(picture, all, all), 50);
    EXPECT_EQ(mean_luma_skin(picture, {0, 0, 2, 3}, all), -1);
    EXPECT_EQ(mean_luma_nonskin(picture, all, kNoBox), -1);
    EXPECT_EQ(box_mean_value(picture.y, {-1, 0, 0, 3}), -1);
    EXPECT_EQ(box_mean_value(picture.y, kEmptyBox), -1);
}

TEST(BoxMeasures, BrightFractionMustExceedThePercentage) {
    const Image plane = ImageOf({{255, 255, 255}, {255, 201, 200}, {255, 0, 0}});
    // One pixel of four, the 201, is above 200. That is 25 percent, which passes 24 but not 25.
    EXPECT_TRUE(bright_fraction_test(plane, 1, 1, 2, 24));
    EXPECT_FALSE(bright_fraction_test(plane, 1, 1, 2, 25));
    EXPECT_FALSE(bright_fraction_test(plane, -1, 0, 2, 0));
    EXPECT_FALSE(bright_fraction_test(plane, 3, 0, 2, 0));
}

TEST(BoxMeasures, ColourDistanceIsFromTheBoxAndTheRowsAboveIt) {
    YuvPicture picture(5, 3, {100, 50, 60});
    picture.Fill(0, 0, 5, 1, {0, 0, 0});
    picture.Fill(0, 1, 5, 1, {105, 52, 60});
    Image output(5, 3, 7);
    region_colour_distance(picture, output, kNoBox);
    region_colour_distance(picture, output, kEmptyBox);
    EXPECT_EQ(output, Image(5, 3, 7));
    // The reference is the mean of rows 1 and 2, cut to 102, 51, 60. Row 1 is off by 3 and 1, row
    // 2 by 2 and 1, and row 0 by enough to saturate.
    region_colour_distance(picture, output, {2, 2, 0, 4});
    EXPECT_EQ(output.at(0, 0), 255);
    EXPECT_EQ(output.at(0, 1), 8 * (3 + 1));
    EXPECT_EQ(output.at(0, 2), 8 * (2 + 1));
}

}  // namespace
}  // namespace cvdmft::blur
