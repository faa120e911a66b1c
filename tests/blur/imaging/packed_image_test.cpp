#include "blur/imaging/packed_image.h"

#include <gtest/gtest.h>

#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Catches swapped chroma, and chroma taken from the wrong pixel of a pair.
TEST(PackedImage, MovesSamplesBetweenFrameAndPlanes) {
    Image frame = ImageOf({{1, 10, 2, 20, 3, 30, 4, 40}});
    YuvImage planes = YuvNoise({4, 1});
    split_yuy2(AsYuy2(frame), planes);
    EXPECT_EQ(planes, (YuvImage{ImageOf({{1, 2, 3, 4}}), ImageOf({{10, 10, 30, 30}}), ImageOf({{20, 20, 40, 40}})}));

    planes.u = ImageOf({{11, 12, 13, 14}});
    planes.v = ImageOf({{21, 22, 23, 24}});
    pack_yuy2(planes, AsYuy2(frame));
    EXPECT_EQ(frame, ImageOf({{1, 11, 2, 22, 3, 13, 4, 24}}));

    yuy2_put_y(planes.v, AsYuy2(frame));
    EXPECT_EQ(frame, ImageOf({{21, 11, 22, 22, 23, 13, 24, 24}}));
    yuy2_extract_y(AsYuy2(frame), planes.y);
    EXPECT_EQ(planes.y, planes.v);

    y_to_gray_yuy2(planes.u, AsYuy2(frame));
    EXPECT_EQ(frame, ImageOf({{11, 128, 12, 128, 13, 128, 14, 128}}));
}

// Catches a read or write past the frame for the half pair at the end of an odd pixel count.
TEST(PackedImage, SplittingAndPackingRestoresAFrameOfAnySize) {
    for (const Size size : kAwkwardSizes) {
        const Image original = Noise({2 * size.width, size.height});
        Image frame = original;
        YuvImage planes = YuvNoise(size);
        split_yuy2(AsYuy2(frame), planes);
        yuy2_put_y(planes.u, AsYuy2(frame));
        pack_yuy2(planes, AsYuy2(frame));
        EXPECT_EQ(frame, original);
    }
}

}  // namespace
}  // namespace cvdmft::blur
