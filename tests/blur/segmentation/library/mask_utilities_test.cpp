#include "blur/segmentation/library/mask_utilities.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"
#include "blur/segmentation/vector_statistics.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(MaskUtilities, SumLeavesOutTheLastColumnAndRowOfTheClippedBox) {
    const Image plane = ImageOf({{1, 2, 4}, {8, 16, 32}, {64, 0, 128}});
    EXPECT_EQ(roi_pixel_sum(plane, {-5, 9, 1, 9}), 18);
    EXPECT_EQ(roi_pixel_sum(plane, {0, 2, 1, 1}), 0);
    EXPECT_EQ(roi_pixel_sum(plane, {}), -1);
}

TEST(MaskUtilities, PlaneAndListTools) {
    Scratch scratch;
    EXPECT_EQ(dilate_copy(MaskOf({".#...."}), 2, scratch), MaskOf({"####.."}));

    const Image a = ImageOf({{1, 2}}), b = ImageOf({{3, 4}});
    Image tiles(4, 2, 9);
    tile_planes_2x2({a, b, ConstPlane{}, a}, tiles);
    EXPECT_EQ(tiles, ImageOf({{1, 2, 3, 4}, {0, 0, 1, 2}}));

    Image lifted = ImageOf({{100, 235, 240, 250}});
    lift_highlights(lifted, 128);
    EXPECT_EQ(lifted, ImageOf({{50, 117, 183, 255}}));

    const uint32_t values[] = {2, 4, 4, 4, 5, 5, 7, 9};
    EXPECT_EQ(vector_stddev(values, vector_mean(values)), 2.0f);
}

TEST(MaskUtilities, TrimWaitsForItsCounterAndSparesSupport) {
    const Image before = MaskOf({".##########"}), support = MaskOf({"..#........"});
    Image mask = before;
    int counter = 3;
    Scratch scratch;
    trim_mask_edge(mask, support, counter, 0.45f, scratch);
    EXPECT_EQ(mask, before);
    trim_mask_edge(mask, support, counter, 0.45f, scratch);
    EXPECT_EQ(mask, MaskOf({"..#..######"}));
    EXPECT_EQ(counter, 2);
}

}  // namespace
}  // namespace cvdmft::blur
