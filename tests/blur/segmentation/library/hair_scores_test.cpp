#include "blur/segmentation/library/hair_scores.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// In a circle of radius 4 the distance weight is the squared distance, so how far out a routine marks tells its score.
TEST(HairScores, EachReachesAsFarAsItsScoreAllows) {
    const RoiRect head{0, 8, 0, 8};
    Image ir(9, 9, 192);
    YuvImage picture{Image(9, 9, 127), Image(9, 9, 137), Image(9, 9, 128)};
    ir.at(4, 7) = picture.y.at(4, 7) = 255;
    picture.y.at(4, 0) = 0;
    Scratch scratch;
    const auto reach = [&](uint8_t value, auto mark) {
        Image mask(9, 9);
        mark(mask);
        int farthest = -1;
        for_each_in_box(mask.view(), head, [&](int x, int y) {
            farthest = std::max(farthest, mask.at(x, y) == value ? (x - 4) * (x - 4) + (y - 4) * (y - 4) : -1);
        });
        return farthest;
    };
    // The score is 16 / weight for the first three and 32 / weight for the next three.
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_chroma(ir, picture, mask, head); }), 1);
    EXPECT_EQ(reach(127, [&](Plane mask) { roi_enhance_head_level(ir, picture, mask, head, 3, 1, 2); }), 4);
    EXPECT_EQ(reach(254, [&](Plane mask) { roi_enhance_head_level(ir, picture, mask, head, 3, 1, 0); }), -1);
    // A box whose top is -1 is no head.
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_chroma(ir, picture, mask, {-1, 8, 0, 8}); }), -1);
    EXPECT_EQ(reach(127, [&](Plane mask) { roi_enhance_head_level(ir, picture, mask, {-1, 8, 0, 8}, 3, 1, 2); }), -1);
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_plain(ir, picture.y, mask, head); }), 5);
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_norm(ir, picture.y, mask, head); }), 2);
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_pmax(ir, picture.y, mask, head); }), 5);
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_range(ir, picture.y, mask, head); }), 13);
    EXPECT_EQ(reach(255, [&](Plane mask) { roi_enhance_head_min3(ir, picture.y, mask, head, scratch); }), 10);
    EXPECT_EQ(reach(254, [&](Plane mask) { roi_enhance_skin(GreyImage(9, 9, 201), mask, head, 100); }), 5);
    EXPECT_EQ(reach(254, [&](Plane mask) { roi_enhance_skin(GreyImage(9, 9, 200), mask, head, 100); }), -1);
}

}  // namespace
}  // namespace cvdmft::blur
