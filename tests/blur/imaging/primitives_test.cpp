/*
 * Checks per-pixel arithmetic, frame differences, Sobel gradients and lookup tables. Short rows
 * worked out by hand pin down saturation, rounding and the zero cases. Random planes are compared
 * with integer formulas written out beside the call, and their outputs start as noise, so a pixel
 * that is not written shows up.
 */
#include "blur/imaging/primitives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>

#include "blur/imaging/lut.h"
#include "blur/imaging/plain_filters.h"
#include "blur/imaging/sobel.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(Primitives, Saturate) {
    Image plane = ImageOf({{200, 10, 0}});
    add_sat(plane, ImageOf({{100, 20, 255}}));
    EXPECT_EQ(plane, ImageOf({{255, 30, 255}}));
    max_planes(plane = ImageOf({{1, 9}}), ImageOf({{5, 5}}));
    EXPECT_EQ(plane, ImageOf({{5, 9}}));
    // The gain counts in 32nds, and the result is rounded down and held to 0..255: 255 * 31 / 32 =
    // 247 and 255 * 16 / 32 = 127.
    for (const auto& [gain, expected] : {std::pair(40, 255), {32, 255}, {31, 247}, {16, 127}, {-5, 0}}) {
        mask_gain(plane = ImageOf({{255}}), gain);
        EXPECT_EQ(plane.at(0, 0), expected) << gain;
    }
}

// Catches the first frame showing as motion everywhere.
TEST(Primitives, DifferencesNeedAHistory) {
    const Image current = ImageOf({{10, 31, 200}});
    Image output(3, 1, 7);
    // An all-zero previous plane counts as no history, and both routines must leave the output at
    // 7.
    abs_diff_x8(Image(3, 1), current, output);
    abs_diff_x8_norm(Image(3, 1), current, output);
    EXPECT_EQ(output, Image(3, 1, 7));
    abs_diff_x8(ImageOf({{12, 0, 168}}), current, output);
    EXPECT_EQ(output, ImageOf({{16, 248, 255}}));
    // Both means are below 1 and so 0 as integers, yet the plain difference must still come out.
    abs_diff_x8_norm(ImageOf({{1, 0, 0}}), ImageOf({{0, 2, 0}}), output);
    EXPECT_EQ(output, ImageOf({{8, 16, 0}}));
}

// Catches a quotient that the float division rounds up.
TEST(Primitives, CompensatedDifferenceMatchesIntegerDivision) {
    constexpr Size kSize{102, 24};
    const Image previous = Noise(kSize), noise = Noise(kSize, 2);
    const Image current = Drawn(kSize, [&](int x, int y) { return previous.at(x, y) * 2 / 3 + noise.at(x, y) % 8; });
    const auto mean = [](const Image& image) {
        return std::accumulate(image.samples().begin(), image.samples().end(), 0) / (102 * 24);
    };
    const int before = mean(previous), now = mean(current);
    Image output = noise;
    abs_diff_x8_norm(previous, current, output);
    // Takes the smaller of the raw difference and the one left after scaling the old pixel by the
    // change in mean brightness. With means of 120 and 80, an old 150 becomes 100, so a new 100
    // gives 0.
    EXPECT_EQ(output, Drawn(kSize, [&](int x, int y) {
                  const int a = previous.at(x, y), b = current.at(x, y);
                  return std::min({8 * std::abs(a - b), 8 * std::abs(a * now / before - b), 255});
              }));
}

// Catches a neighbourhood that wraps from the end of one row to the start of the next.
TEST(Sobel, MatchesTheKernelsWithAReplicatedBorder) {
    for (const Size size : kAwkwardSizes) {
        const Image noise = Noise(size);
        const Image source = Drawn(size, [&](int x, int y) { return noise.at(x, y) / 2; });
        const auto response = [&](int x, int y, int dx, int dy) {
            int sum = 0;
            // The repeated 0 gives the middle line its weight of 2, for kernel weights of 1, 2, 1.
            for (const int side : {-1, 0, 0, 1}) {
                sum += Replicated(source, x + dx + side * dy, y + dy + side * dx) -
                       Replicated(source, x - dx + side * dy, y - dy + side * dx);
            }
            return std::abs(sum);
        };
        Image across = noise, down = noise, sum = noise;
        sobel_gradients(source, across, down, sum);
        EXPECT_EQ(across, Drawn(size, [&](int x, int y) { return std::min(response(x, y, 1, 0), 255); }));
        EXPECT_EQ(down, Drawn(size, [&](int x, int y) { return std::min(response(x, y, 0, 1), 255); }));
        EXPECT_EQ(sum, Drawn(size, [&](int x, int y) { return std::min(across.at(x, y) + down.at(x, y), 255); }));
    }
}

TEST(Lut, CurvesPassThroughKnownPoints) {
    Lut out, in;
    build_gamma_luts(out, in, 0.5);
    // A gamma of 0.5 makes `out` a square root and `in` a square: 255 * sqrt(64 / 255) = 127.7 and
    // 128 * 128 / 255 = 64.2, both cut to whole numbers.
    EXPECT_EQ((std::vector{out[0], out[64], out[255], in[128], in[255]}), (std::vector<uint8_t>{0, 127, 255, 64, 255}));

    Image plane = ImageOf({{0, 1, 128, 227, 229}});
    ApplyLut(plane, skin_gamma_lut());
    EXPECT_EQ(plane, ImageOf({{0, 2, 157, 254, 255}}));
}

}  // namespace
}  // namespace cvdmft::blur
