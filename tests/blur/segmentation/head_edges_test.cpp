/*
 * Checks the edge maps computed from a picture's colour planes, and the helpers that combine maps
 * and widen the head box. The Sobel routines are compared with a direct nine-tap version on random
 * scenes; the other tests use single rows or boxes with values on either side of a limit.
 */
#include "blur/segmentation/head_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

Image PlainSobel(const YuvImage& picture, RoiRect box, bool vertical) {
    const ConstPlane luma = picture.y;
    // Adds the three colour channels, each truncated on its own and not clamped. With l = 100, u =
    // 128 and v = 228 that is 213 + 41 + 100 = 354. Pixels off the plane count as 0, so the
    // picture's border itself forms an edge.
    const auto brightness = [&](int x, int y) {
        if (!luma.contains(x, y)) {
            return 0;
        }
        const double l = luma.at(x, y), u = picture.u.at(x, y) - 128, v = picture.v.at(x, y) - 128;
        return int(l + 1.13983 * v) + int(l - 0.39465 * u - 0.5806 * v) + int(l + 2.03211 * u);
    };
    constexpr int kKernel[3][3] = {{-1, 0, 1}, {-2, 0, 2}, {-1, 0, 1}};
    Image edges(luma.width, luma.height);
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            int sum = 0;
            for (int tap = 0; tap < 9; ++tap) {
                const int row = tap / 3, column = tap % 3;
                sum +=
                    (vertical ? kKernel[column][row] : kKernel[row][column]) * brightness(x + column - 1, y + row - 1);
            }
            // A grey step of 100 changes the brightness by 300 and gives 300 * 4 / 8 = 150; a step
            // of 255 would give 382 and is capped.
            edges.at(x, y) = std::min(std::abs(sum) / 8, 255);
        }
    }
    return edges;
}

// Catches clamped or rounded channels, a replicated border and pixels left over outside the box.
TEST(HeadEdges, SobelMatchesThePlainKernel) {
    Scratch scratch;
    for (unsigned seed = 0; seed < 30; ++seed) {
        HeadScene scene(seed);
        const YuvImage picture{scene.Patches(0, 255), scene.Patches(0, 255), scene.Patches(0, 255)};
        const RoiRect box = scene.Box();
        Image edges(scene.width, scene.height, 9);
        rgb_sobel_x(picture, edges, box, scratch);
        ASSERT_EQ(edges, PlainSobel(picture, box, false)) << seed;
        rgb_sobel_y(picture, edges, box, scratch);
        ASSERT_EQ(edges, PlainSobel(picture, box, true)) << seed;
        // An empty box must still clear the whole map.
        rgb_sobel_x(picture, edges, {}, scratch);
        ASSERT_EQ(edges, Image(scene.width, scene.height));
    }
}

TEST(HeadEdges, MaskNeedsBothMapsAboveTheThreshold) {
    Image mask(4, 1, 9);
    edge_and_mask(ImageOf({{16, 15, 200, 255}}), ImageOf({{16, 200, 15, 255}}), mask, 15);
    EXPECT_EQ(mask, MaskOf({"#..#"}));
}

// Differences of 3, 2 and 32 become 24, 16 and 256, the last capped at 255. Column 0 has no left
// neighbour and keeps its 9.
TEST(HeadEdges, GradientSaturatesAndKeepsTheFirstColumn) {
    Image gradient(4, 1, 9);
    horizontal_gradient_x8(ImageOf({{10, 13, 11, 43}}), gradient);
    EXPECT_EQ(gradient, ImageOf({{9, 24, 16, 255}}));
}

// Each side moves out by 10 columns until it meets the plane: 5 and 50 become 0 and 60, while 50
// and 315 become 40 and 319. Rows stay as they are.
TEST(HeadEdges, BoxWidensWithinThePlaneOnlyWhenBothBoxesExist) {
    const RoiRect previous{0, 9, 100, 139};
    EXPECT_EQ(widen_head_box({1, 2, 5, 50}, previous, 320), (RoiRect{1, 2, 0, 60}));
    EXPECT_EQ(widen_head_box({1, 2, 50, 315}, previous, 320), (RoiRect{1, 2, 40, 319}));
    EXPECT_EQ(widen_head_box({}, previous, 320), RoiRect{});
    EXPECT_EQ(widen_head_box({1, 2, 5, 50}, {-1, -1, -1, 40}, 320), (RoiRect{1, 2, 5, 50}));
}

}  // namespace
}  // namespace cvdmft::blur
