/*
 * Tests per-pixel routines that combine, count, widen and equalise planes, on inputs small enough
 * to work by hand. Many values sit right beside a limit, so that a comparison off by one shows,
 * and some calls use one plane as both input and output.
 */
#include "blur/imaging/library/pixel_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>

#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Each case has a pixel on either side of the routine's threshold.
TEST(PixelArithmetic, CombinesTwoPlanes) {
    const struct {
        void (*routine)(Plane, ConstPlane);
        // 127 * 100 / 255 is 49.8 and is expected as 50, so products are rounded, while half of 51
        // is cut to 25 and leaves 75.
        Image plane, other, expected;
    } cases[] = {
        {and_masks, ImageOf({{255, 255, 254}}), ImageOf({{255, 254, 255}}), ImageOf({{255, 0, 0}})},
        {mask_gate, ImageOf({{255, 255, 254}}), ImageOf({{10, 9, 255}}), ImageOf({{255, 0, 0}})},
        {mul_planes, ImageOf({{255, 127, 0}}), ImageOf({{255, 100, 255}}), ImageOf({{255, 50, 0}})},
        {subtract_half, ImageOf({{100, 10}}), ImageOf({{51, 200}}), ImageOf({{75, 0}})},
        {attenuate_dark, ImageOf({{80, 80}}), ImageOf({{39, 40}}), ImageOf({{10, 80}})},
        {attenuate_by_local_mean, Image(4, 1, 80), ImageOf({{90, 0, 30, 30}}), ImageOf({{80, 10, 40, 40}})},
        {clear_bright_unmasked, ImageOf({{201, 200, 201}}), ImageOf({{0, 0, 1}}), ImageOf({{0, 200, 201}})},
    };
    for (const auto& c : cases) {
        Image plane = c.plane;
        c.routine(plane, c.other);
        EXPECT_EQ(plane, c.expected);
    }
    Image plane = ImageOf({{201, 201}});
    clear_bright_unmasked_dark(plane, Image(2, 1), ImageOf({{49, 50}}));
    invert_plane(plane);
    EXPECT_EQ(plane, ImageOf({{255, 54}}));
}

TEST(PixelArithmetic, CountsAndAverages) {
    EXPECT_EQ(count_diff_pixels(ImageOf({{0, 0, 11}}), ImageOf({{10, 11, 0}})), 2);
    // A pixel counts when it is above 200 over less than 25, which the first one alone meets.
    EXPECT_EQ(count_bright_on_dark(ImageOf({{201, 200, 201}}), ImageOf({{24, 0, 25}})), 1);
    EXPECT_EQ(masked_mean(ImageOf({{1, 0, 255}}), ImageOf({{10, 99, 13}})), 11.5f);
    EXPECT_TRUE(std::isnan(masked_mean(Image(2, 1), Image(2, 1))));
}

TEST(PixelArithmetic, WidensWithoutLosingTheSign) {
    PlaneBuffer<int32_t> change(2, 1);
    diff_to_i32(ImageOf({{255, 0}}), ImageOf({{0, 9}}), change);
    EXPECT_EQ(change.samples(), (std::vector{-255, 9}));

    PlaneBuffer<uint32_t> square(1, 1), fourth = square;
    square_u8(ImageOf({{255}}), square);
    square_u32(square, fourth);
    subtract_u32(square, fourth, square);
    // 255 to the fourth is 4228250625 and still fits 32 bits; the difference goes below zero and
    // wraps.
    EXPECT_EQ(square.at(0, 0), 65025u - 4228250625u);
}

TEST(PixelArithmetic, EqualisesTheHistogram) {
    Image plane = Drawn({4, 128}, [](int x, int) { return 10 + x; });
    hist_equalize(plane, plane);
    // Each value holds a quarter of the pixels and adds 64; the last sum, 256, is held at 255.
    EXPECT_EQ(Window(plane, 0, 0, 3, 0), (std::vector<uint8_t>{64, 128, 192, 255}));
}

TEST(PixelArithmetic, NormalisedSobelLiftsEdgesInTheDark) {
    Image across(3, 3), down = across;
    sobel_gradients_norm(ImageOf({{0, 0, 0}, {0, 16, 0}, {0, 0, 0}}), across, down);
    // The figures fit a quarter of the Sobel sum, times 128 / 16 = 8 in the dark: beside the 16
    // the sum is 32, so 8 * 8 = 64.
    EXPECT_EQ(across, ImageOf({{32, 0, 32}, {64, 0, 64}, {32, 0, 32}}));
    sobel_gradients_norm(Image(3, 3, 200), across, down);
    // Missing neighbours count as 0: the middle of the top row has 4 * 200 below it and nothing
    // above, and a quarter of that is 200.
    EXPECT_EQ(down, ImageOf({{150, 200, 150}, {0, 0, 0}, {150, 200, 150}}));
}

}  // namespace
}  // namespace cvdmft::blur
