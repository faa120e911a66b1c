/*
 * Compares the narrow and the wide edge change map on single rows and columns, first with isolated
 * level changes and then with a step. Exact outputs pin down gain, saturation and reach.
 */
#include "blur/segmentation/library/change_maps.h"

#include <gmock/gmock.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(ChangeMaps, AChangeOfEitherPlaneShows) {
    const Image flat(4, 1, 100);
    Image output(4, 1);
    edge_change_map(flat, flat, ImageOf({{100, 103, 100, 68}}), ImageOf({{100, 101, 95, 100}}), output);
    // The gain is 8 per level: 3 gives 24, 5 gives 40, and 32 would give 256 but stops at 255.
    // Where the planes are off by 3 and 1, the larger counts, not the sum.
    EXPECT_EQ(output, ImageOf({{0, 24, 40, 255}}));
    edge_change_map_7(flat, flat, ImageOf({{100, 103, 100, 68}}), ImageOf({{100, 101, 95, 100}}), output);
    EXPECT_EQ(output, ImageOf({{0, 16, 24, 160}}));
}

// The wide kernel's three lines weigh 10, 12 and 10 of 32; catches a wrong weight or a missing direction.
TEST(ChangeMaps, AStepShowsAsFarAsTheKernelReaches) {
    for (const auto& [width, height] : {std::pair{8, 1}, {1, 8}}) {
        Image step(width, height);
        std::fill_n(step.view().data + 4, 4, 16);
        const Image flat(width, height);
        Image output(width, height);
        edge_change_map(step, flat, step, flat, output);
        EXPECT_THAT(output.samples(), testing::ElementsAre(0, 0, 0, 128, 128, 0, 0, 0));
        edge_change_map_7(flat, step, flat, step, output);
        EXPECT_THAT(output.samples(), testing::ElementsAre(0, 24, 56, 80, 80, 56, 24, 0));
    }
}

}  // namespace
}  // namespace cvdmft::blur
