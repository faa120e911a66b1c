/*
 * Checks two texture maps on a 3 x 3 plane: diagonal_difference takes the absolute difference to
 * the upper left neighbour, |2 - 5| = 3 in the last corner, and leaves the first row and column at
 * 77.
 */
#include "blur/segmentation/library/texture_maps.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(TextureMaps, CodesStayOnlyInTheFirstTwoRowsAndColumns) {
    const Image input = ImageOf({{9, 1, 9}, {1, 5, 5}, {1, 9, 2}});
    Image output(3, 3, 77);
    diagonal_difference(input, output);
    EXPECT_EQ(output, ImageOf({{77, 77, 77}, {77, 4, 4}, {77, 8, 3}}));
    neighbour_code_map(input, output);
    EXPECT_EQ(output, ImageOf({{0, 128 + 32 + 16 + 8, 0}, {2 + 8 + 16, 1 + 4 + 32, 2 + 64}, {4 + 8, 0, 3}}));
}

}  // namespace
}  // namespace cvdmft::blur
