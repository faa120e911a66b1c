/*
 * Runs the flood fills on small hand-drawn planes and compares a pixel count or the whole
 * resulting plane with values worked out by hand. The helper lambdas make new label, visited and
 * queue buffers for every call, so that no flood meets the marks of an earlier one.
 */
#include "blur/segmentation/library/region_floods.h"

#include <gtest/gtest.h>

#include <vector>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(RegionFloods, LabellingFloodsKeepToTheirFencesAndLevels) {
    const Image mask = MaskOf({"......", ".####.", ".####.", "#....#"});
    const auto size = [&](auto flood_from, auto... rest) {
        PlaneBuffer<uint32_t> labels(6, 4);
        return flood_from(mask, labels, 1, {2, 1}, rest...);
    };
    // Column 2 is the fence and belongs to both sides, so row 1 alone gives columns 1 to 2 on the
    // left and 2 to 4 on the right. Without the row limit, row 2 doubles both counts; the pixels
    // of row 3 touch only diagonally and stay out.
    EXPECT_EQ(size(flood_blob_left_alloc, 2, 1), 2);
    EXPECT_EQ(size(flood_blob_right_alloc, 2, 1), 3);
    EXPECT_EQ(size(flood_blob_left_nolimit, 2), 4);
    EXPECT_EQ(size(flood_blob_right_nolimit, 2), 6);

    PlaneBuffer<uint32_t> labels(3, 2);
    std::vector<Position> queue(6);
    EXPECT_EQ(flood_label_8(ImageOf({{175, 0, 174}, {0, 200, 0}}), labels, queue, 5, {1, 1}), 2);
    EXPECT_EQ(labels.at(0, 0), 5u);
}

TEST(RegionFloods, MaskGrowsOverTheMapOnlyInsideTheBox) {
    Image mask = MaskOf({"...#..."});
    Scratch scratch;
    // A map value of 12 stops the growth and 13 lets it in. Column 6 holds 99 but lies beyond the
    // box, whose right edge 5 is still included.
    grow_mask_in_box(mask, ImageOf({{99, 12, 13, 0, 99, 99, 99}}), {0, 0, 0, 5}, 0, scratch);
    EXPECT_EQ(mask, MaskOf({"..####."}));
}

// Catches a tolerance measured from the neighbour in place of the seed.
TEST(RegionFloods, SimilarPixelsAreMeasuredAgainstTheSeed) {
    const Image source = ImageOf({{5, 0, 2, 5, 10, 15}});
    const auto grown = [](auto grow, const auto& from, auto... rest) {
        Image destination = ImageOf({{1, 1, 1, 9, 1, 1}});
        PlaneBuffer<uint32_t> visited(6, 1);
        std::vector<Position> queue(6);
        grow(from, destination, {3, 0}, visited, queue, 5, rest...);
        return destination;
    };
    // The seed's source value is 5, so 2 and 10 are taken and 15 is not, though it is within 5 of
    // its neighbour 10. This variant copies source values; the next two write the seed's own 9.
    EXPECT_EQ(grown(grow_similar_region, source), ImageOf({{1, 1, 2, 9, 10, 1}}));
    EXPECT_EQ(grown(grow_similar_floor, source, 12), ImageOf({{1, 1, 9, 9, 9, 1}}));
    EXPECT_EQ(grown(grow_similar_yuv, YuvImage{Image(6, 1), Image(6, 1), source}), ImageOf({{9, 9, 9, 9, 9, 1}}));
}

}  // namespace
}  // namespace cvdmft::blur
