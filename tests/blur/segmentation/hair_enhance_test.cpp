/*
 * Compares the hair routines with slow, direct versions of the same rules on seeded random scenes,
 * then checks two smaller cases by hand. In the random tests the plain version and the routine
 * start from equal masks and must end with equal ones. A count of scenes with marked pixels keeps
 * those tests from passing on empty results.
 */
#include "blur/segmentation/hair_enhance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Runs over the box twice. The first pass writes 0 only where the mask is 0 already, so its one
// effect is to find the brightest unmasked pixel in the circle. The second pass scores against
// that maximum.
void PlainEnhanceHead(const Image& ir, const YuvImage& picture, Image& mask, RoiRect box, int gain) {
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // If the longer side is 0 or 1, r2 is 0 and the circle test below skips all pixels, so nothing
    // is divided by r2.
    const int side = std::max(box.bottom - box.top, box.right - box.left), r2 = side * side / 4;
    int brightest = 0;
    for (const bool marking : {false, true}) {
        // Marking stops three quarters of the way down: a box from row 10 to row 50 is marked to
        // row 40.
        for (int y = box.top; y <= (marking ? (box.top + 3 * box.bottom) / 4 : box.bottom); ++y) {
            for (int x = box.left; x <= box.right; ++x) {
                const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                if (d2 >= r2 || mask.at(x, y) != 0) {
                    continue;
                }
                brightest = std::max<int>(brightest, picture.y.at(x, y));
                // The added ones keep q between 1 and 256, so the divisor of the score cannot be
                // 0.
                const int q = picture.y.at(x, y) * 256 / (brightest + 1) + 1,
                          w = int(std::clamp(d2 * 16.0 / r2, 1.0, 16.0));
                const int au = std::abs(picture.u.at(x, y) - 128), av = std::abs(picture.v.at(x, y) - 128);
                // With ir 156, neutral chroma, q 128 and w 4 this is 10 * 327680 / 65536 = 50,
                // which passes a gain of 49 but not of 50.
                const int score = int(std::sqrt(256.0 - ir.at(x, y))) * 327680 / ((av + 1 + au) * q * q * w);
                mask.at(x, y) = marking && score > gain && au <= 8 && av <= 8 ? 254 : 0;
            }
        }
    }
}

TEST(HairEnhance, HeadScoreMatchesThePlainFormula) {
    int marked = 0;
    for (unsigned seed = 0; seed < 100; ++seed) {
        HeadScene scene(seed);
        const Image ir = scene.Patches(0, 255);
        const YuvImage picture{scene.Patches(0, 255), scene.Patches(118, 138), scene.Patches(118, 138)};
        const RoiRect head = scene.Box();
        // A negative gain lets even a score of 0 through, leaving the chroma limit to decide.
        const int gain = scene.Between(-2, 50);
        Image mask = scene.Mask(20), expected = mask;
        PlainEnhanceHead(ir, picture, expected, head, gain);
        roi_enhance_head(ir, picture, mask, head, gain);
        ASSERT_EQ(mask, expected) << seed;
        marked += CountOf(mask, 254) > 0;
    }
    EXPECT_GT(marked, 50);
}

// Walks from the centre towards `last` and returns the strongest edge that passes both colour
// checks, or -1. Because the level rises to each accepted edge, an equal edge farther out does not
// replace it.
int PlainBoundary(const YuvImage& picture, ConstPlane edges, int y, int centre, int last, int step) {
    const auto hit = [&](int x, int row) {
        const int l = picture.y.at(x, row), u = picture.u.at(x, row), v = picture.v.at(x, row);
        const int r = int(l + 1.13983 * (v - 128)), g = int(l - 0.39465 * (u - 128) - 0.5806 * (v - 128)),
                  b = int(l + 2.03211 * (u - 128));
        // Dark neutral pixels count anywhere, skin colours only in the centre column.
        return (l < 120 && std::abs(u - 128) < 8 && std::abs(v - 128) < 8) ||
               (x == centre && r > g && g > b && u >= 85 && u <= 135 && v >= 135 && v <= 180);
    };
    int best = -1;
    for (int x = centre, level = 12; step < 0 ? x >= last : x <= last; x += step) {
        if ((step < 0 ? x <= 2 : x >= edges.width - 2) || edges.at(x, y) <= level) {
            continue;
        }
        int hits = 0, misses = 0;
        for (int i = 0; i < 30; ++i) {
            // The window is 6 columns by 5 rows and reaches back towards the centre: for x = 10
            // and step -1 it covers columns 10 to 15. Clamping counts border pixels repeatedly.
            hits +=
                hit(std::clamp(x - step * (i % 6), 0, edges.width - 1), std::clamp(y - 2 + i / 6, 0, edges.height - 1));
        }
        // Misses cover the whole stretch from the centre, so they can only grow as the scan moves
        // outwards.
        for (int i = std::min(x, centre); i <= std::max(x, centre); ++i) {
            misses += !hit(i, y);
        }
        if (misses < 5 && hits >= 8) {
            level = edges.at(x, y);
            best = x;
        }
    }
    return best;
}

// Catches a scan that gives up too early or too late, and a window on the wrong side of the boundary.
TEST(HairEnhance, RowSpansMatchThePlainSearch) {
    int filled = 0;
    for (unsigned seed = 0; seed < 100; ++seed) {
        HeadScene scene(seed);
        const YuvImage picture{scene.Patches(40, 140), scene.Patches(119, 132), scene.Patches(124, 138)};
        const Image edges = RandomImage(scene.width, scene.height, seed);
        const RoiRect head = scene.Box(), face = scene.Box();
        Image mask(scene.width, scene.height), expected = mask;
        for (int y = head.top; y <= head.bottom; ++y) {
            const int left = PlainBoundary(picture, edges, y, (face.left + face.right) / 2, head.left, -1);
            const int right = PlainBoundary(picture, edges, y, (face.left + face.right) / 2, head.right, 1);
            // A row with a boundary on one side only stays empty.
            if (left >= 0 && right >= 0) {
                FillRectangle(expected, left, y, right - left + 1, 1, 255);
            }
        }
        roi_enhance_hair(picture, mask, edges, head, face.left, face.right, 120);
        ASSERT_EQ(mask, expected) << seed;
        filled += CountOf(mask, 255) > 0;
    }
    EXPECT_GT(filled, 25);
}

// Column 2 fills from its mark in row 1 down to the face top in row 3. The marks in columns 0 and
// 5 lie beside the face, and the one in column 4 lies below its top, so they add nothing.
TEST(HairEnhance, FillsFromTheHairLineDownToTheFace) {
    Image mask(6, 5);
    roi_hair_edge(mask, MaskOf({".#....", "#.#..#", "..#...", "...#..", "....#."}), {1, 4, 0, 5}, {3, 4, 1, 4});
    EXPECT_EQ(mask, MaskOf({"......", "..#...", "..#...", "..##..", "......"}));
}

TEST(HairEnhance, MeanBrightnessLeavesOutTheInnerBox) {
    const Image plane = ImageOf({{10, 20, 30, 99}, {40, 255, 255, 99}, {51, 60, 70, 99}});
    const RoiRect box{0, 2, 0, 2};
    // The seven pixels left sum to 281, and 281 / 7 truncates to 40.
    EXPECT_EQ(mean_brightness(plane, box, {1, 1, 1, 2}), 40);
    EXPECT_EQ(mean_brightness(plane, box, box), -1);
    EXPECT_EQ(mean_brightness(plane, box, {}), -1);
}

}  // namespace
}  // namespace cvdmft::blur
