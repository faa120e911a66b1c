#include "blur/segmentation/library/head_box_masks.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(HeadBoxMasks, EachAppliesItsStatistic) {
    const RoiRect box{0, 0, 0, 5};
    const Image source = ImageOf({{10, 10, 40, 50, 52, 41}});
    const auto marked = [](auto mark) {
        Image mask(6, 1, 7);
        mark(mask);
        return mask;
    };
    // The mean is 33, the circle holds the first five pixels and the patch is 40 and 50.
    EXPECT_EQ(marked([&](Plane mask) {
                  roi_dark_mask(ImageOf({{9, 10, 0, 0, 0, 0}}), source, mask, box);
              }),
              ImageOf({{254, 7, 254, 254, 254, 254}}));
    EXPECT_EQ(marked([&](Plane mask) { roi_diff_mask(source, Image(6, 1, 20), mask, box, 20); }), MaskOf({"..###."}));
    EXPECT_EQ(marked([&](Plane mask) { roi_local_contrast_mask(source, mask, box, 5); }), MaskOf({".##.#."}));
    EXPECT_EQ(marked([&](Plane mask) { roi_patch_stats_mask(source, mask, box); }), MaskOf({"..##.#"}));
    EXPECT_EQ(marked([&](Plane mask) { roi_patch_stats_mask(source, mask, {3, 4, 0, 5}); }), Image(6, 1, 7));
}

TEST(HeadBoxMasks, OnlyShortGapsAwayFromTheEndsClose) {
    Image mask(1, 60);
    for (const int y : {18, 20, 23, 27, 28}) {
        mask.at(0, y) = 235;
    }
    Image expected = mask;
    FillRectangle(expected, 0, 20, 1, 4, 255);
    close_vertical_gaps(mask, {0, 59, 0, 0}, 32);
    EXPECT_EQ(mask, expected);
}

}  // namespace
}  // namespace cvdmft::blur
