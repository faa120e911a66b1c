/*
 * Checks the routines that mix the sharp camera picture with the processed one. The fixture
 * computes the alpha formula for each pixel in plain integers, and the tests compare whole
 * pictures with it, in place as well as into a separate output. Later tests use a few hand-worked
 * pixels for the smoothing, table, switching, packing and green-screen routines.
 */
#include "blur/imaging/blend.h"

#include <gtest/gtest.h>

#include "blur/imaging/library/blend_variants.h"
#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

class Blend : public testing::Test {
protected:
    // Neither side is a multiple of 4 or 16, so leftover columns and rows get tested too.
    static constexpr Size kSize{70, 10};

    // `pixel(mixed, x, y)` draws one plane of the result from the mix at any point.
    template <typename Pixel>
    YuvImage expected(int steps, int shift, int fade, int rounding, Pixel pixel) const {
        const auto plane = [&](Image YuvImage::*which) {
            const auto mixed = [&](int x, int y) {
                // Mask 128 with 32 steps, shift 5 and fade 19 gives 127, then 127 * 19 >> 5 = 75.
                // Sharp 100 and processed 200 then mix to (100 * 180 + 200 * 75) >> 8 = 128.
                const int alpha = ((((255 - mask.at(x, y)) * steps) >> shift) * fade) >> 5;
                return ((sharp.*which).at(x, y) * (255 - alpha) + (processed.*which).at(x, y) * alpha + rounding) >> 8;
            };
            return Drawn(kSize, [&](int x, int y) { return pixel(mixed, x, y); });
        };
        return {plane(&YuvImage::y), plane(&YuvImage::u), plane(&YuvImage::v)};
    }

    const YuvImage processed = YuvNoise(kSize, 1);
    const YuvImage sharp = YuvNoise(kSize, 3);
    const Image mask = NoisyMask(kSize);
    YuvImage output = processed;
};

// Catches an overflow of the 16-bit arithmetic, and a vector loop that trips over working in place.
TEST_F(Blend, MatchesTheAlphaFormulaForEveryRampAndFade) {
    const auto direct = [](auto mixed, int x, int y) { return mixed(x, y); };
    for (const auto& [ramp, shift] :
         {std::pair(BlendRamp{0, 16}, 4), {{0, 32}, 5}, {{0, 64}, 6}, {{21, 64}, 6}, {{3, 20}, 5}}) {
        // Reset for every ramp, because the call reads its background from `output` and writes
        // over it.
        output = processed;
        blend_fg_bg(output, sharp, mask, output, ramp);
        EXPECT_EQ(output, expected(ramp.end - ramp.start, shift, 32, 128, direct));
        for (const int fade : {0, 1, 19, 32}) {
            blend_fg_bg_2(processed, sharp, mask, output, ramp, fade);
            EXPECT_EQ(output, expected(ramp.end - ramp.start, shift, fade, 0, direct));
        }
    }
}

// Catches camera luma, and with it the sharp room, showing anywhere but under both masks.
TEST_F(Blend, RestoresLumaOnlyInWholeForegroundBlocks) {
    const Image blocks = NoisyMask({kSize.width / 4, kSize.height / 4}, 7);
    // Starting from the sharp picture exposes a pixel that the call fails to write.
    output = sharp;
    blend_to_output(processed, sharp.y, mask, blocks, output);
    const Image luma = Drawn(kSize, [&](int x, int y) {
        // The 17 by 2 blocks cover 68 columns and 8 rows; the leftover rim keeps the processed
        // luma even where the mask is 255.
        const bool restored = x < 68 && y < 8 && blocks.at(x / 4, y / 4) == 255 && mask.at(x, y) == 255;
        return (restored ? sharp : processed).y.at(x, y);
    });
    // Ensures that some pixel really was restored, or the next check would prove little.
    EXPECT_NE(luma, processed.y);
    EXPECT_EQ(output, (YuvImage{luma, processed.u, processed.v}));
}

TEST_F(Blend, HalfVariantsInterpolateTheirSamples) {
    const auto on_grid = [](auto mixed, int x, int y) {
        return Interpolated(std::min(x, kSize.width - 2), std::min(y, kSize.height - 2), mixed);
    };
    blend_fg_bg_half(output, sharp, mask, output, {0, 32});
    EXPECT_EQ(output, expected(32, 5, 32, 0, on_grid));
    blend_fg_bg_2_half(processed, sharp, mask, output, {0, 32}, 9);
    EXPECT_EQ(output, expected(32, 5, 9, 0, on_grid));
}

TEST(BlendVariants, SmoothsAcrossAndThenDown) {
    Image spot(7, 7);
    spot.at(2, 2) = 161;
    YuvImage picture{spot, spot, spot};
    Scratch scratch;
    blend_fg_bg_half_smooth(picture, picture, Image(7, 7), picture, {0, 32}, scratch);
    // The blend turns 161 into 160. Smoothing across by 1-2-1 leaves 80 there and 40 at the next
    // sample; smoothing down halves these to 40 and 20, with the odd columns in between
    // interpolated.
    EXPECT_EQ(Window(picture.v, 3, 2, 3, 0), (std::vector<uint8_t>{0, 20, 40, 30, 20, 10, 0}));
    EXPECT_EQ(Window(picture.v, 2, 3, 0, 3), (std::vector<uint8_t>{0, 20, 40, 30, 20, 10, 10}));
}

TEST(BlendVariants, MixSinglePixels) {
    const Image base = ImageOf({{100, 100, 240}}), overlay = ImageOf({{200, 200, 240}}),
                alpha = ImageOf({{0, 128, 255}});
    Lut table;
    table.fill(64);
    Image plane = base;
    blend_plane(plane, overlay, alpha);
    EXPECT_EQ(plane, ImageOf({{100, 150, 240}}));
    blend_plane_lut(plane = base, overlay, alpha, table);
    EXPECT_EQ(plane, ImageOf({{100, 150, 64}}));
    blend_plane_maplut(plane = base, overlay, alpha, table);
    // The table turns every alpha into 64, a quarter of the way from 100 to 200.
    EXPECT_EQ(plane, ImageOf({{125, 125, 240}}));
    dodge_blend(ImageOf({{1, 50, 50}}), plane = alpha);
    EXPECT_EQ(plane, ImageOf({{255, 99, 50}}));

    YuvImage picture{base, base, base};
    switch_fg_bg(picture, {alpha, overlay, overlay}, ImageOf({{255, 254, 0}}), picture);
    // A pixel is replaced at mask 255 and nowhere below: 254 keeps the first picture.
    EXPECT_EQ(picture, (YuvImage{ImageOf({{0, 100, 240}}), ImageOf({{200, 100, 240}}), ImageOf({{200, 100, 240}})}));

    Image frame(6, 1);
    pack_yuy2_alpha({base, alpha, overlay}, alpha, AsYuy2(frame));
    // Luma and chroma are both scaled by alpha, so 200 at alpha 128 becomes 100. The chroma bytes
    // come from U, V and U in turn.
    EXPECT_EQ(frame, ImageOf({{0, 0, 50, 100, 240, 255}}));
}

TEST(GreenKey, ReplacesOnlyTheBackground) {
    Image frame = ImageOf({{16, 128, 235, 128, 235, 128, 235, 128}});
    green_key_composite(AsYuy2(frame), ImageOf({{0, 0, 255, 255}}));
    // Black and white background pixels both end at luma 189, while the foreground loses at most 1
    // to rounding.
    EXPECT_EQ(frame, ImageOf({{189, 91, 189, 81, 234, 127, 234, 127}}));
}

}  // namespace
}  // namespace cvdmft::blur
