#include "blur/segmentation/hair_edge_map.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr RoiRect kHead{1, 3, 0, 9};
constexpr RoiRect kFace{3, 3, 2, 7};

Image Mapped(Image mask, const Image& edges, const Image& luma) {
    hair_edge_map(mask, edges, luma, kHead, kFace, 120, 10);
    return mask;
}

// Catches another order of the steps, a left walk past the middle and a right walk past the left one's end.
TEST(HairEdgeMap, WalksFromBothSidesAndPrefersToRise) {
    const Image edges = MaskOf({"...#......", "#######...", "..#....#..", "........#."});
    const Image blobs = MaskOf({"..........", "..........", ".#........", "#........#"});
    EXPECT_EQ(Mapped(blobs, edges, Image(10, 4, 119)),
              MaskOf({"...#......", "..#.###...", ".#.....#..", "#.......##"}));
}

TEST(HairEdgeMap, DropsPixelsWithoutHairInsideThem) {
    // Two dark columns are just half a window.
    Image luma(10, 4, 120);
    FillRectangle(luma, 4, 0, 2, 4, 0);
    const Image blobs = MaskOf({"..........", ".##....##.", "..........", ".........."});
    EXPECT_EQ(Mapped(blobs, Image(10, 4, 10), luma), MaskOf({"..........", "..#....#..", "..........", ".........."}));
}

TEST(HairEdgeMap, ClearsTheMaskWhenASideHasNoStart) {
    for (const int x : {1, 8}) {
        Image blobs(10, 4);
        blobs.at(x, 2) = blobs.at(x, 0) = 255;
        EXPECT_EQ(Mapped(blobs, Image(10, 4, 255), Image(10, 4)), Image(10, 4)) << x;
    }
}

}  // namespace
}  // namespace cvdmft::blur
