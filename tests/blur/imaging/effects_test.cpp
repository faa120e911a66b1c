/*
 * Compares the colour conversions, the picture effects and the skin smoothing with plain per-pixel
 * formulas. For the effects, noise is the source and the expected planes are worked out from it,
 * apart from the plane that the routine writes. In the formula effects a pair of pixels shares its
 * chroma, so the result depends on which pixel supplies u and which v.
 */
#include "blur/imaging/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "blur/imaging/colour.h"
#include "blur/imaging/plain_filters.h"
#include "blur/imaging/skin_beauty.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// The width is even, so that x | 1 stays inside the row at the last column, 101.
constexpr Size kSize{102, 24};

Rgb ColourAt(const YuvImage& picture, int x, int y) {
    return yuv_to_rgb(Replicated(picture.y, x, y), Replicated(picture.u, x, y), Replicated(picture.v, x, y));
}

TEST(Colour, ConvertsAndRecognisesKnownColours) {
    EXPECT_EQ(yuv_to_rgb(16, 128, 128), (Rgb{0, 0, 0}));
    EXPECT_EQ(yuv_to_rgb(235, 128, 128), (Rgb{255, 255, 255}));
    EXPECT_EQ(yuv_to_rgb(81, 90, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(yuv_to_rgb(180, 110, 160), (Rgb{242, 172, 155}));
    EXPECT_EQ(rgb_to_yuv({255, 255, 255}), (Yuv{235, 128, 128}));
    EXPECT_EQ(rgb_to_yuv({255, 0, 0}), (Yuv{81, 90, 239}));

    EXPECT_TRUE(is_skin_colour(180, 110, 160));
    EXPECT_FALSE(is_skin_colour(180, 128, 128));
    EXPECT_FALSE(skin_max_test(200, 200, 100));
    // Just inside and just outside the polygon's four long sides, as cr and cb.
    const int sides[][4] = {{146, 80, 147, 80}, {111, 100, 110, 100}, {175, 110, 176, 110}, {135, 130, 136, 130}};
    for (const auto& side : sides) {
        EXPECT_TRUE(skin_polygon_test(side[0], side[1])) << side[0];
        EXPECT_FALSE(skin_polygon_test(side[2], side[3])) << side[0];
    }
}

// Catches a channel computed from one that is already changed, and chroma from the wrong pixel of a pair.
TEST(Effects, ColourEffectsMatchTheirFormulas) {
    const struct {
        void (*effect)(YuvPlanes);
        Rgb (*formula)(int r, int g, int b);
    } cases[] = {
        {casting_effect,
         [](int r, int g, int b) {
             // The added 1 keeps black from dividing by zero. Pure red gives 255 * 128 = 32640 and
             // is cut to 255 later.
             return Rgb{r * 128 / (g + b + 1), g * 128 / (r + b + 1), b * 128 / (r + g + 1)};
         }},
        {dark_effect,
         [](int r, int g, int b) {
             return Rgb{r * r / 255, g * g / 255, b * b / 255};
         }},
        {freeze_effect,
         [](int r, int g, int b) {
             return Rgb{3 * abs(r - g - b) / 2, 3 * abs(g - r - b) / 2, 3 * abs(b - r - g) / 2};
         }},
        {old_effect,
         [](int r, int g, int b) {
             // The first row of weights sums to 346, so white gives 344 and relies on the clamp
             // below.
             return Rgb{(101 * r + 197 * g + 48 * b) / 256, (89 * r + 176 * g + 43 * b) / 256,
                        (70 * r + 137 * g + 34 * b) / 256};
         }},
        {picture_effect,
         [](int r, int g, int b) {
             return Rgb{abs(2 * g - b + r) * r / 256, abs(2 * b - g + r) * r / 256, abs(2 * b - g + r) * g / 256};
         }},
    };
    const YuvImage source = YuvNoise(kSize);
    for (const auto& c : cases) {
        const auto at = [&](int x, int y) {
            // u belongs to the even pixel of a pair and v to the odd one: pixels 4 and 5 both read
            // u at 4 and v at 5. The chroma of the result is taken the same way.
            const Rgb in = yuv_to_rgb(source.y.at(x, y), source.u.at(x & ~1, y), source.v.at(x | 1, y));
            const Rgb out = c.formula(in.r, in.g, in.b);
            return rgb_to_yuv({std::min(out.r, 255), std::min(out.g, 255), std::min(out.b, 255)});
        };
        YuvImage picture = source;
        c.effect(picture);
        EXPECT_EQ(picture.y, Drawn(kSize, [&](int x, int y) { return at(x, y).y; }));
        EXPECT_EQ(picture.u, Drawn(kSize, [&](int x, int y) { return at(x & ~1, y).u; }));
        EXPECT_EQ(picture.v, Drawn(kSize, [&](int x, int y) { return at(x | 1, y).v; }));
    }
}

TEST(Effects, ComicPosterisesAndInksTheSteps) {
    const YuvImage source = YuvNoise(kSize);
    YuvImage picture = source;
    Scratch scratch;
    comic_effect(picture, 500, scratch);
    for (int y = 0; y < kSize.height; ++y) {
        for (int x = 0; x < kSize.width; ++x) {
            const Rgb own = ColourAt(source, x, y);
            int steps = 0;
            // At the right and bottom borders the neighbour is the pixel itself, which adds no
            // step.
            for (const Rgb other : {ColourAt(source, x + 1, y), ColourAt(source, x, y + 1)}) {
                steps += abs(own.r - other.r) + abs(own.g - other.g) + abs(own.b - other.b);
            }
            // Rounds to the nearest multiple of 64, so 100 gives 128, and 224 gives 256, held at
            // 255. Steps of 500 and more turn the pixel black.
            const auto level = [&](int c) { return steps < 500 ? std::min((c + 32) / 64 * 64, 255) : 0; };
            const int r = level(own.r), g = level(own.g), b = level(own.b);
            // These weights sum to 1, so ink has luma 0, not the 16 that yuv_to_rgb reads as
            // black.
            ASSERT_EQ(picture.y.at(x, y), clamp_to_byte(0.587 * g + 0.299 * r + 0.114 * b));
            ASSERT_EQ(picture.u.at(x, y), clamp_to_byte(0.436 * b - (0.147 * r + 0.289 * g) + 128.0));
            ASSERT_EQ(picture.v.at(x, y), clamp_to_byte(0.615 * r - 0.515 * g - 0.1 * b + 128.0));
        }
    }
}

// The sketch as its formula in reals, with the border repeated.
Image PlainSketch(const Image& source) {
    return Drawn(SizeOf(source), [&](int x, int y) {
        const int c = source.at(x, y);
        const int e = abs(4 * c - Replicated(source, x, y - 1) - Replicated(source, x, y + 1) -
                          Replicated(source, x - 1, y) - Replicated(source, x + 1, y));
        const double a = std::min(1.0, e * 0.015625);
        // Both factors are powers of two, so doubles hold the product exactly and the truncation
        // meets no rounding error. A flat 64 gives s = 0.25 and then 0.75 * 256 = 192.
        const double s = c < 128 ? (1.0 - c * 0.0078125) * (1.0 - c * 0.0078125) : 0.0;
        return std::min(255.0, std::trunc((1.0 - a) * (1.0 - s) * 256.0));
    });
}

// Catches the integer form parting from the formula in reals, a neighbour taken across the border or from the next
// row, and a store beside the plane.
TEST(Effects, SketchShadesEdgesAndShadows) {
    for (const Size size : kAwkwardSizes) {
        const Image noise = Noise(size);
        const Image sources[] = {Drawn(size, [&](int x, int y) { return 2 * x + noise.at(x, y) % 32; }),
                                 noise,
                                 Image(size.width, size.height, 0),
                                 Image(size.width, size.height, 64),
                                 Image(size.width, size.height, 200),
                                 Image(size.width, size.height, 255)};
        for (const Image& source : sources) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " from " << +source.at(0, 0));
            // The plane starts as noise, so a pixel that is never written does not pass as a
            // result.
            GuardedPlane sketch(Noise(size, 9));
            sketch_effect(source, sketch);
            EXPECT_EQ(sketch.image(), PlainSketch(source));
            EXPECT_TRUE(sketch.guards_intact());
        }
    }
}

// Skin on the left and grey on the right: catches smoothing of the wrong side, and touched chroma.
TEST(SkinBeauty, BrightensAllAndSmoothsOnlySkin) {
    const Image noise = Noise(kSize);
    const auto frame_of = [](auto luma) {
        return Drawn({2 * kSize.width, kSize.height}, [&](int byte, int y) -> int {
            // Even bytes are luma, the odd ones u and v in turn. Byte 100 belongs to pixel 50,
            // where the skin colour 110, 160 ends and grey begins.
            return byte % 2 == 0 ? luma(byte / 2, y) : byte >= 100 ? 128 : byte % 4 == 1 ? 110 : 160;
        });
    };
    const auto luma = [&](int x, int y) { return 100 + noise.at(x, y) % 50; };
    Image frame = frame_of(luma);
    Scratch scratch;
    skin_beauty(AsYuy2(frame), scratch);

    // The means are taken after the brightening and over both halves, so skin near column 50 also
    // averages grey pixels.
    const auto bright = Drawn<int>(kSize, [&](int x, int y) { return skin_gamma_lut()[luma(x, y)]; });
    const auto mean = SeparableMean(bright, 10, kTableQuotient);
    const auto square = SeparableMean(
        Drawn<int>(kSize, [&](int x, int y) { return bright.at(x, y) * bright.at(x, y); }), 10, kTableQuotient);
    EXPECT_EQ(frame, frame_of([&](int x, int y) -> int {
                  const int local = mean.at(x, y);
                  // This is the variance plus 1. At a weight of 256 half the detail survives,
                  // while a flat patch has weight 1 and would keep 1/257 of it.
                  const double weight = square.at(x, y) - local * local + 1.0;
                  return x < 50 ? (bright.at(x, y) - local) * weight / (weight + 256.0) + local + 0.5 : bright.at(x, y);
              }));
}

}  // namespace
}  // namespace cvdmft::blur
