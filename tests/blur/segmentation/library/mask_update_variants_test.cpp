#include "blur/segmentation/library/mask_update_variants.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(MaskUpdateVariants, EachRewritesARowByItsOwnRule) {
    // The window spans columns 3 to 21, and the centre is column 12.
    const RoiRect roi{0, 0, 8, 16};
    const Image map =
        ImageOf({{0, 0, 0, 10, 30, 50, 0, 0, 0, 200, 200, 200, 200, 50, 200, 200, 0, 0, 0, 140, 0, 0, 0, 0}});
    const Image low(24, 1, 0);
    Scratch scratch;
    const auto run = [&](auto update, const Image& skin, const Image& hair, auto&&... rest) {
        Image mask(24, 1, 7);
        update(mask, skin, hair, roi, rest...);
        return mask;
    };
    constexpr uint8_t F = 255;
    EXPECT_EQ(run(fg_mask_update_nocheck, map, low, scratch),
              ImageOf({{7, 7, 7, 0, 0, 0, 0, 0, 0, F, F, F, F, F, F, F, 0, 0, 0, 7, 0, 0, 7, 7}}));
    EXPECT_EQ(run(fg_mask_update_side, low, map, 1, scratch),
              ImageOf({{7, 7, 7, 0, 0, 0, 0, 0, 0, F, F, F, F, F, F, F, 0, 0, 0, 7, 0, 0, 0, 0}}));
    EXPECT_EQ(run(fg_mask_update_weighted, low, map, 0, scratch),
              ImageOf({{7, 7, 7, 0, 0, 0, 0, 0, 0, F, F, F, F, F, F, F, 0, 0, 0, 0, 0, 0, 7, 7}}));
    EXPECT_EQ(run(fg_mask_update_weighted_2, Image(24, 1, 9), map, 1),
              ImageOf({{7, 7, 7, 9, 9, 9, 9, 9, 9, 200, 200, 200, 200, 50, 200, 200, 9, 9, 9, 140, 9, 9, 9, 9}}));
    EXPECT_EQ(run(fg_mask_update_copy, map, low, 0, scratch),
              ImageOf({{7, 7, 7, 0, 0, 128, 0, 0, 0, F, F, F, F, F, F, F, 0, 0, 0, 160, 0, 0, 7, 7}}));
    EXPECT_EQ(run(fg_mask_classes, map, low, scratch),
              ImageOf({{7, 7, 7, 0, 7, 128, 0, 0, 0, F, F, F, F, F, F, F, 0, 0, 0, 160, 0, 0, 7, 7}}));
    EXPECT_EQ(run(fg_mask_update_jump, low, map, scratch),
              ImageOf({{7, 7, 7, 5, 15, 25, 0, 0, 0, 200, 200, 200, 200, 50, 200, 200, 0, 0, 0, 70, 0, 0, 7, 7}}));
    EXPECT_EQ(run(fg_mask_update_jump_2, map, low, scratch),
              ImageOf({{7, 7, 7, 0, 7, 7, 0, 0, 0, F, F, F, F, 7, F, F, 7, 0, 0, 7, 0, 0, 7, 7}}));
}

// Catches a division by a fade length of 0.
TEST(MaskUpdateVariants, ANarrowFaceChangesNothing) {
    const Image map(24, 4, 200);
    Image mask(24, 4, 7);
    Scratch scratch;
    fg_mask_update_weighted(mask, map, map, {0, 3, 8, 15}, 0, scratch);
    fg_mask_update_weighted_2(mask, map, map, {0, 3, 8, 15}, 0);
    EXPECT_EQ(mask, Image(24, 4, 7));
}

}  // namespace
}  // namespace cvdmft::blur
