#include "blur/segmentation/library/mask_edges.h"

#include <gmock/gmock.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// A mask whose rows turn to foreground (or from it) at the given columns.
Image Stairs(const std::vector<int>& edges, int width, bool rising, int scale = 1) {
    Image mask(scale * width, scale * static_cast<int>(edges.size()), rising ? 255 : 0);
    for (int y = 0; y < std::ssize(edges); ++y) {
        FillRectangle(mask, 0, scale * y, scale * edges[y], scale, rising ? 0 : 255);
    }
    return mask;
}

TEST(MaskEdges, StairsBecomeSlopes) {
    const struct {
        bool chain;
        std::vector<int> edges, expected;
    } cases[] = {
        {false, {1, 3}, {4, 6, 8, 10, 12, 12, 12, 12}},
        {false, {3, 3, 2}, {12, 12, 12, 12, 12, 11, 10, 9, 8, 8, 8, 8}},
        {false, {1, 7}, {4, 4, 4, 4, 28, 28, 28, 28}},
        {true, {3, 3, 2}, {12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 8, 8}},
        {true, {1, 6, 6}, {4, 9, 14, 19, 24, 24, 24, 24, 24, 24, 24, 24}},
        {true, {7, 2}, {28, 23, 18, 13, 8, 8, 8, 8}},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        for (const bool rising : {true, false}) {
            const Image mask = Stairs(c.edges, 8, rising);
            Image enlarged = Stairs(c.edges, 8, rising, 4);
            c.chain ? mask_edge_upsample4_chain(mask, enlarged, scratch) : mask_edge_upsample4(mask, enlarged);
            EXPECT_EQ(enlarged, Stairs(c.expected, 32, rising)) << &c - cases;
        }
    }
}

TEST(MaskEdges, SquaresMoveOnlyPureValues) {
    Scratch scratch;
    const Image source = ImageOf({{255, 255, 0, 0, 0}, {255, 254, 1, 0, 0}, {255, 0, 0, 0, 0}});
    Image result(5, 3);
    dilate_square(source, result, 2, scratch);
    EXPECT_EQ(result, ImageOf({{255, 255, 255, 255, 0}, {255, 254, 1, 255, 0}, {255, 255, 255, 255, 0}}));
    erode_square(source, result, 1, scratch);
    EXPECT_EQ(result, ImageOf({{255, 0, 0, 0, 0}, {0, 254, 1, 0, 0}, {0, 0, 0, 0, 0}}));
}

}  // namespace
}  // namespace cvdmft::blur
