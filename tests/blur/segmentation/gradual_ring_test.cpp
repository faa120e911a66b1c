#include "blur/segmentation/gradual_ring.h"

#include <gtest/gtest.h>

#include <vector>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Catches weights in the wrong order once the ring has wrapped, and 170 or 85 rounded down by one.
TEST(GradualRing, OlderMasksFade) {
    const std::vector<uint8_t> expected[] = {
        {255, 0, 0, 0, 0}, {255, 0, 0, 0, 0}, {85, 170, 255, 0, 0}, {0, 85, 170, 255, 0}, {0, 0, 85, 170, 255}};
    GradualRing ring(5, 1);
    for (int frame = 0; frame < 5; ++frame) {
        Image mask(5, 1);
        mask.at(frame, 0) = 255;
        gradual_push(ring, mask);
        const ConstPlane result = gradual_max(ring);
        EXPECT_EQ(std::vector(result.begin(), result.end()), expected[frame]) << frame;
    }
}

}  // namespace
}  // namespace cvdmft::blur
