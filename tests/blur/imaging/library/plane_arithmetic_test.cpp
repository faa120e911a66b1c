/*
 * Checks highlight suppression, saturating and wrapping arithmetic, chroma gain, temporal blending
 * and thresholds on small planes. Several steps read a plane that an earlier step wrote, so their
 * order matters.
 */
#include "blur/imaging/library/plane_arithmetic.h"

#include <gmock/gmock.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(PlaneArithmetic, HighlightsAreSuppressedWhereTheMaskAllows) {
    const Image map(4, 1, 200);
    const Image brightness = ImageOf({{100, 235, 236, 255}});
    const Image extra(4, 1, 50);
    const Image mask = ImageOf({{29, 30, 200, 201}});
    Image output(4, 1);
    highlight_suppress(map, brightness, output);
    EXPECT_EQ(output, ImageOf({{197, 193, 181, 0}}));
    highlight_suppress_k(map, brightness, output, 128);
    EXPECT_EQ(output, ImageOf({{150, 83, 70, 0}}));
    // A mask of 30 or more keeps the map's 200 here; at 29 the extreme factor drives the result up
    // to 255.
    highlight_suppress_masked(map, brightness, output, mask, INT32_MIN);
    EXPECT_EQ(output, ImageOf({{255, 200, 200, 200}}));
    highlight_suppress_sub(map, brightness, output, extra, 128);
    // This is the result for factor 128 less the extra 50, held at 0. In the masked form a mask of
    // 201 spares the pixel the subtraction, so 150 stays.
    EXPECT_EQ(output, ImageOf({{100, 33, 20, 0}}));
    highlight_suppress_sub_masked(map, Image(4, 1, 100), output, extra, mask, 128);
    EXPECT_EQ(output, ImageOf({{100, 100, 100, 150}}));
}

TEST(PlaneArithmetic, BytesSaturateAndWordsWrap) {
    Image a = ImageOf({{3, 255}});
    PlaneBuffer<uint32_t> product(2, 1);
    product_u8(a, a, product);
    // 9 and 65025 are both odd, so either one times 2 to the 31st wraps to that top bit alone.
    product_u32(product, PlaneBuffer<uint32_t>(2, 1, 1 << 31), product);
    EXPECT_THAT(product.samples(), testing::Each(1u << 31));
    product3_shift8(a, Image(2, 1, 100), Image(2, 1, 10));
    EXPECT_EQ(a, ImageOf({{11, 255}}));
    subtract_eighth(a, Image(2, 1, 103), a);
    EXPECT_EQ(a, ImageOf({{0, 243}}));
}

TEST(PlaneArithmetic, ChromaGainRoundsDownAndWraps) {
    // A gain of 64 changes nothing. At 32 the offset -1 of 127 halves to -0.5 and rounds down to
    // -1, while the +1 of 129 becomes 0. At 128 the 200 becomes 272 and wraps to 16.
    for (const auto& [gain, expected] : {std::pair{64, ImageOf({{127, 129, 200}})},
                                         {0, Image(3, 1, 128)},
                                         {32, ImageOf({{127, 128, 164}})},
                                         {128, ImageOf({{126, 130, 16}})}}) {
        Image plane = ImageOf({{127, 129, 200}});
        chroma_gain(plane, gain);
        EXPECT_EQ(plane, expected) << gain;
    }
}

TEST(PlaneArithmetic, TemporalBlendHasThreeTiers) {
    Image plane = ImageOf({{115, 116, 37, 164}});
    Image reference(4, 1, 100);
    temporal_blend_plane(plane, reference);
    // A difference of 15 takes the reference. From 16 on the figures fit a weight of the
    // difference over 64, so 16 * 16 / 64 adds 4. At 64 the new value stays and also replaces the
    // reference.
    EXPECT_EQ(plane, ImageOf({{100, 104, 37, 164}}));
    EXPECT_EQ(reference, ImageOf({{100, 100, 100, 164}}));
}

TEST(PlaneArithmetic, RampAndCounts) {
    Image mask = ImageOf({{0, 200}, {0, 199}, {171, 0}});
    vertical_ramp_max(mask);
    // The ramp is 255 * row / 3, so 0, 85 and 170, and the larger of ramp and mask stays.
    EXPECT_EQ(mask, ImageOf({{0, 200}, {85, 199}, {171, 170}}));
    EXPECT_EQ(count_bright(mask), 1);
    EXPECT_EQ(threshold_count(mask, mask, 171), 3);
    EXPECT_EQ(mask, MaskOf({".#", ".#", "#."}));
}

}  // namespace
}  // namespace cvdmft::blur
