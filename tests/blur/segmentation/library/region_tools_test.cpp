/*
 * Applies the region tools to tiny planes that they change in place, and compares every pixel
 * afterwards. The values sit right at the limits, so that a limit moved by one or a lost diagonal
 * step changes the result.
 */
#include "blur/segmentation/library/region_tools.h"

#include <gmock/gmock.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(RegionTools, SmallRegionsGoWhereTheGateIsOpen) {
    Scratch scratch;
    Image plane(12, 10);
    FillRectangle(plane, 0, 0, 3, 1, 40);
    // The copy is taken between the two fills: the region of 40 is expected to stay, and the one
    // of 200 to go except for its pixel at (4, 1), where a gate of 174 is just too low.
    Image expected = plane;
    FillRectangle(plane, 3, 1, 2, 1, 200);
    Image gate(12, 10, 175);
    gate.at(4, 1) = 174;
    expected.at(4, 1) = 200;
    remove_small_regions(plane, gate, scratch);
    EXPECT_EQ(plane, expected);
}

TEST(RegionTools, SmallBlobsGoUnlessWhollyInTheSparedBox) {
    Scratch scratch;
    Image plane = MaskOf({"#.#..##..#", ".#......#."});
    Image companion(10, 2, 255);
    // The box is row 0, columns 4 to 9. It spares the pair at columns 5 and 6, but not the
    // diagonal pair at the right, which has one pixel in row 1. The three pixels at the left are
    // joined diagonally and stay by their size; what goes is also zeroed in the companion.
    remove_small_bright_blobs(plane, companion, {0, 0, 4, 9}, 15, scratch);
    EXPECT_EQ(plane, MaskOf({"#.#..##...", ".#........"}));
    EXPECT_EQ(companion, MaskOf({"#########.", "########.#"}));
}

// Catches a tolerance measured from the last pixel instead of the seed, and a lost diagonal step.
TEST(RegionTools, SeedsGrowOverPixelsLikeTheirOwn) {
    Scratch scratch;
    const Image source = ImageOf({{50, 0, 45, 56}, {0, 55, 0, 0}});
    const Image seeds = ImageOf({{60, 0, 0, 0}, {0, 0, 0, 19}});
    Image target = seeds;
    grow_from_seeds(source, target, 5, scratch);
    // The way leads from 50 diagonally to 55 and on to 45, which is 10 from the last pixel but 5
    // from the seed; 56 is 6 away and stays out. Grown pixels take their source value here, and
    // the seed's 60 in the calls below.
    EXPECT_EQ(target, ImageOf({{60, 0, 45, 0}, {0, 55, 0, 19}}));
    target = seeds;
    grow_from_seeds_t(source, target, 5, 56, scratch);
    EXPECT_EQ(target, ImageOf({{60, 0, 0, 0}, {0, 60, 0, 19}}));
    target = seeds;
    const Image flat(4, 2);
    grow_similar_yuv_seeded({flat, flat, source}, target, 5, scratch);
    EXPECT_EQ(target, ImageOf({{60, 0, 60, 0}, {0, 60, 0, 19}}));
}

TEST(RegionTools, TheHeadGrowsThroughDarkPixelsUpToTheBorder) {
    Scratch scratch;
    const Image source = ImageOf({{34, 34, 35, 0}, {99, 10, 30, 99}, {0, 99, 0, 0}});
    Image plane = source;
    head_region_grow(plane, {}, scratch);
    head_region_grow(plane, {1, 0, 1, 2}, scratch);
    EXPECT_EQ(plane, source);
    // An empty box and one whose bottom is above its top left the plane alone. This one starts
    // from 10 and 30, takes 34 but not 35, and steps only sideways, up and down: the zeros at the
    // top right and bottom left are reachable only diagonally. The plane then holds a mask in
    // place of its pixels.
    head_region_grow(plane, {1, 1, 1, 2}, scratch);
    EXPECT_EQ(plane, MaskOf({"##..", ".##.", "..##"}));
}

}  // namespace
}  // namespace cvdmft::blur
