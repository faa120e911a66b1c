#include "blur/segmentation/library/connected_components.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Catches a blob that falls apart because its arms meet only far down.
TEST(ConnectedComponents, ArmsThatMeetLateShareALabel) {
    const Image mask = MaskOf({"###########", ".#.#.#.#.#.", ".#.#..#..#.", ".#..###....", "..##......."});
    Image padded(11, 6);
    copy_plane(mask, padded);
    PlaneBuffer<uint32_t> labels;
    EXPECT_EQ(label_components(padded, labels), 2);
    for_each_in_box(mask.view(), {0, 4, 0, 10}, [&](int x, int y) {
        EXPECT_EQ(labels.at(x, y), y == 0 || mask.at(x, y) == 0 ? 0u : x < 9 ? 1u : 2u) << x << ',' << y;
    });
}

}  // namespace
}  // namespace cvdmft::blur
