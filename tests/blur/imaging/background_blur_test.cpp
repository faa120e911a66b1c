/*
 * Checks the mask-driven background blurs against a slow reference that adds up each box sample by
 * sample. The fixture prepares noise, a noisy mask and the integral images once, and each test
 * runs a fast routine and compares the whole plane with a picture drawn from the reference. Rims,
 * lookup tables, smoothing and coarse sampling are wrapped around that same reference. The last
 * test rebuilds the passes of the complete stage from the single routines, so it relies on the
 * earlier tests for their correctness.
 */
#include "blur/imaging/background_blur.h"

#include <gtest/gtest.h>

#include "blur/imaging/library/blur_variants.h"
#include "blur/imaging/plain_filters.h"
#include "blur/imaging/resample.h"
#include "support/native_trace.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Gives background more say than foreground: mask 0 weighs 8, 128 weighs 4, and from 224 up the
// weight is 1. The lower bound keeps a box full of foreground from having a total weight of zero.
int Weight(int mask) {
    return std::max((256 - mask) / 32, 1);
}

// Direct sums over the boxes of one picture.
struct PlainBlur {
    Image source;
    Image mask;
    double radius;
    bool weighted;
    bool two_boxes;

    // Both ends of each range are included.
    int mean(int left, int right, int top, int bottom) const {
        int sum = 0;
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const int weight = weighted ? Weight(mask.at(x, y)) : 1;
                sum += weight * source.at(x, y);
                count += weight;
            }
        }
        // Small unweighted boxes go through the table quotient, whose rounding the fast code has
        // to match; weighted boxes and those above 5000 samples are divided exactly. The cap holds
        // a quotient that was rounded up within a byte.
        return std::min<int>(weighted || count > 5000 ? sum / count : kTableQuotient(sum, count, 0), 255);
    }

    int operator()(int x, int y) const {
        const int level = mask.at(x, y);
        // Full foreground is passed through, so the person stays sharp.
        if (level == 255) {
            return source.at(x, y);
        }
        // The radius is in 1/128 steps and shrinks as the mask rises. Radius 6.4 is 819; level 128
        // gives 127 * 819 / 256 = 406. Level 0 has its own case because the formula would give 815
        // instead of the full 819.
        const int fixed =
            level == 0 ? static_cast<int>(radius * 128) : (255 - level) * static_cast<int>(radius * 128) / 256;
        // For 406 the outer box reaches 406 / 128 + 1 = 4 samples, and the remainder 22 becomes
        // the share of the outer box below.
        const int reach = fixed / 128 + 1;
        const int left = std::max(x - reach, 0);
        const int top = std::max(y - reach, 0);
        const int right = std::min(x + reach, source.view().width - 1);
        const int bottom = std::min(y + reach, source.view().height - 1);
        const int outer = mean(left, right, top, bottom);
        if (!two_boxes) {
            return outer;
        }
        // The outer box is clamped first, and the inner one is then a sample tighter on every
        // side, even at a border. In column 0 or row 0 the far side moves outward instead: with a
        // reach of 7 at x = 0, the outer box spans 0 to 7 and the inner 1 to 8.
        const int inner = mean(left + 1, x == 0 ? right + 1 : right - 1, top + 1, y == 0 ? bottom + 1 : bottom - 1);
        // Mixing two whole-sample boxes imitates a fractional radius. For 406 that is 22 parts
        // outer and 106 parts inner.
        return (fixed % 128 * outer + (128 - fixed % 128) * inner) / 128;
    }
};

class MaskBlur : public testing::Test {
protected:
    static constexpr Size kSize{38, 20};
    static constexpr double kRadius = 6.4;

    MaskBlur() {
        integral_image(source, sums);
        weighted_integral_image(source, mask, value_sums, weight_sums);
    }

    // The last row and column have no samples on their far side.
    template <typename Sample>
    Image with_untouched_rim(Sample sample) const {
        return Drawn(kSize, [&](int x, int y) -> int {
            if (y == kSize.height - 1) {
                return source.at(x, y);
            }
            // Ignores the column it is given, so the last column is interpolated from source
            // samples of that column and not from blurred ones.
            const auto rim = [&](int, int row) { return source.at(x, row); };
            return x == kSize.width - 1 ? Interpolated(0, y, rim) : Interpolated(x, y, sample);
        });
    }

    // The source and mask must be declared before the two references, which copy them while the
    // members are being initialised in this order.
    const Image source = Noise(kSize);
    const Image mask = NoisyMask(kSize);
    const PlainBlur two_plain_boxes{source, mask, kRadius, false, true};
    const PlainBlur one_weighted_box{source, mask, kRadius, true, false};
    PlaneBuffer<uint32_t> sums{kSize.width, kSize.height}, value_sums = sums, weight_sums = sums;
    Image plane = source;
    Scratch scratch;
};

TEST_F(MaskBlur, TwoBoxesMatchDirectSums) {
    mask_box_blur_1(plane, mask, sums, kRadius);
    EXPECT_EQ(plane, with_untouched_rim(two_plain_boxes));
}

TEST_F(MaskBlur, WeightedBoxMatchesDirectSumsAndRepeatsTheRim) {
    mask_box_blur_2(plane, mask, value_sums, weight_sums, kRadius);
    EXPECT_EQ(plane, Drawn(kSize, [&](int x, int y) {
                  // Clamping to the second-last position makes column 37 repeat column 36, and row
                  // 19 repeat row 18.
                  return Interpolated(std::min(x, kSize.width - 2), std::min(y, kSize.height - 2), one_weighted_box);
              }));
}

TEST_F(MaskBlur, SeparableBlurMatchesDirectSums) {
    const auto pass = [&](const Image& from, int reach_x, int reach_y) {
        return Drawn(kSize, [&](int x, int y) {
            const std::vector values = Window(from, x, y, reach_x, reach_y);
            const std::vector levels = Window(mask, x, y, reach_x, reach_y);
            int sum = 0;
            // Starting at 1 rules out a zero divisor and pulls the result slightly down: 25
            // samples of 200 with weight 8 give 40000 / 201 = 199.
            int weights = 1;
            for (size_t i = 0; i < values.size(); ++i) {
                sum += values[i] * Weight(levels[i]);
                weights += Weight(levels[i]);
            }
            return sum / weights;
        });
    };
    weighted_box_blur(plane, plane, 12, mask, scratch);
    EXPECT_EQ(plane, pass(pass(source, 12, 0), 0, 12));
}

TEST_F(MaskBlur, TableVariantsMapTheSampleOrTheMask) {
    Lut halve;
    for (int level = 0; level < 256; ++level) {
        halve[level] = static_cast<uint8_t>(level / 2);
    }
    mask_box_blur_1_lut(plane, mask, sums, kRadius, halve);
    EXPECT_EQ(plane, with_untouched_rim([&](int x, int y) {
                  const int value = two_plain_boxes(x, y);
                  // The table touches just the bright results: 200 becomes 100, while 180 stays.
                  return value > 180 ? value / 2 : value;
              }));

    PlainBlur curved = two_plain_boxes;
    // Here the table changes the mask before the radius is worked out. Level 255 is exempt, as
    // halving it would blur the person.
    curved.mask = Drawn(kSize, [&](int x, int y) { return mask.at(x, y) == 255 ? 255 : mask.at(x, y) / 2; });
    // Assigning inside the argument restores the plane that the previous call overwrote.
    mask_box_blur_1_maplut(plane = source, mask, sums, kRadius, halve);
    EXPECT_EQ(plane, with_untouched_rim(curved));
}

// Catches a vertical pass that reads the horizontally smoothed samples.
TEST_F(MaskBlur, SmoothingVariantsWorkFromTheRawSamples) {
    const auto smoothed = [](const PlainBlur& raw) {
        // Holds a reference to `raw`, which is fine for the fixture's members but would dangle for
        // a temporary.
        return [&](int x, int y) {
            // Neighbours lie two apart because samples sit on even positions. Sampled rows 2 to 16
            // are smoothed down the columns; rows 0 and 18 are smoothed along the row, except at
            // their ends.
            if (y >= 2 && y <= kSize.height - 3) {
                return (raw(x, y - 2) + 2 * raw(x, y) + raw(x, y + 2)) / 4;
            }
            return x >= 2 && x <= kSize.width - 3 ? (raw(x - 2, y) + 2 * raw(x, y) + raw(x + 2, y)) / 4 : raw(x, y);
        };
    };
    mask_box_blur_1_smooth(plane, mask, sums, kRadius, scratch);
    EXPECT_EQ(plane, with_untouched_rim(smoothed(two_plain_boxes)));
    mask_box_blur_2_smooth(plane = source, mask, value_sums, weight_sums, kRadius, scratch);
    EXPECT_EQ(plane, with_untouched_rim(smoothed(one_weighted_box)));
}

TEST_F(MaskBlur, CoarseVariantsFillOnlyBackgroundBetweenTheirSamples) {
    const auto check = [&](const PlainBlur& sample) {
        for (int y = 0; y < kSize.height; ++y) {
            for (int x = 0; x < kSize.width; ++x) {
                const int reach_y = y % 2 == 0 ? 2 : 1;
                const int reach_x = x % 2 == 0 ? 2 : 1;
                // Samples lie on multiples of 4, and the gaps are checked against the neighbours
                // in the output itself: row 6 is the mean of rows 4 and 8, row 5 that of rows 4
                // and 6. Beyond row 16, and on sampled rows beyond column 36, there is no further
                // sample, so the source remains.
                const int expected = mask.at(x, y) == 255 || y > 16 ? source.at(x, y)
                                     : y % 4 != 0 ? (plane.at(x, y - reach_y) + plane.at(x, y + reach_y)) / 2
                                     : x > 36     ? source.at(x, y)
                                     : x % 4 != 0 ? (plane.at(x - reach_x, y) + plane.at(x + reach_x, y)) / 2
                                                  : sample(x, y);
                ASSERT_EQ(plane.at(x, y), expected) << x << "," << y;
            }
        }
    };
    mask_box_blur_3(plane, mask, sums, kRadius);
    check(two_plain_boxes);
    mask_box_blur_3_weighted(plane = source, mask, value_sums, weight_sums, kRadius);
    check({source, mask, kRadius, true, true});
}

// Catches a read past the reciprocal table, and an inner box that leaves a plane smaller than the radius.
TEST(BackgroundBlur, DividesLargeBoxesExactly) {
    for (const Size size : {Size{120, 110}, Size{2, 2}}) {
        Image plane(size.width, size.height, 200);
        PlaneBuffer<uint32_t> sums(size.width, size.height);
        integral_image(plane, sums);
        // The empty mask asks for the full radius. In the larger plane the box around the centre
        // holds 103 * 103 = 10609 samples, and a flat 200 must come back as exactly 200.
        mask_box_blur_1(plane, Image(size.width, size.height), sums, 50);
        EXPECT_EQ(plane.at(size.width / 2, size.height / 2), 200);
    }
}

TEST(BackgroundBlur, ChromaGainWrapsAndSparesTheForeground) {
    Image chroma = ImageOf({{160, 20, 160}});
    mask_chroma_gain(chroma, ImageOf({{0, 0, 255}}), -96);
    // The values fit a gain of -96/64 around 128: 160 turns into 80, and 20 into 290, which wraps
    // to 34. A last factor of 255/256 gives 79 and 33, and 159 for the spared pixel.
    EXPECT_EQ(chroma, ImageOf({{79, 33, 159}}));
}

// Catches a wrong radius, mask or plane in the stage's wiring, and weights that go stale between its passes.
TEST(BackgroundBlur, EachModeRunsItsTwoPasses) {
    constexpr Size kFull{48, 32};
    constexpr Size kHalf{24, 16};
    // Different seeds keep the masks apart, so using one in place of another changes the result.
    const Image depth_full = NoisyMask(kFull), depth_half = NoisyMask(kHalf, 3), fg_half = NoisyMask(kHalf, 4);
    PlaneBuffer<uint32_t> sums(kFull.width, kFull.height), weights = sums;
    Scratch scratch;
    for (const LumaBlur mode : {LumaBlur::kDepthWeighted, LumaBlur::kHalfSize, LumaBlur::kPlain}) {
        YuvImage full = YuvNoise(kFull), expected_full = full;
        YuvImage half = YuvNoise(kHalf, 5), expected_half = half;
        const bool recolour = mode == LumaBlur::kPlain;
        const TraceCapture trace;
        BG_Blur({mode, recolour, 10}, {full, half, depth_full, depth_half, fg_half}, scratch);

        if (mode == LumaBlur::kDepthWeighted) {
            for (int pass = 0; pass < 2; ++pass) {
                // The sums are built anew from the first pass's output; reusing them would repeat
                // the first blur instead of deepening it.
                weighted_integral_image(expected_full.y, depth_full, sums, weights);
                mask_box_blur_2(expected_full.y, depth_full, sums, weights, 10);
            }
        } else if (mode == LumaBlur::kHalfSize) {
            weighted_box_blur(expected_half.y, expected_half.y, 2, fg_half, scratch);
            // The second pass writes to a separate image, so the half-size luma keeps the first
            // pass alone while the full-size luma gets both.
            Image twice = expected_half.y;
            weighted_box_blur(expected_half.y, twice, 2, depth_half, scratch);
            upsample2(twice, expected_full.y);
        } else {
            integral_image(expected_full.y, sums);
            mask_box_blur_1(expected_full.y, depth_full, sums, 10);
            expected_full.y = SeparableMean(expected_full.y, 10, kTableQuotient);
        }
        for (Image YuvImage::*chroma : {&YuvImage::u, &YuvImage::v}) {
            expected_half.*chroma = SeparableMean(expected_half.*chroma, 3, kTableQuotient);
            upsample2(expected_half.*chroma, expected_full.*chroma);
            if (recolour) {
                mask_chroma_gain(expected_full.*chroma, depth_full, 32);
            }
        }
        EXPECT_EQ(full, expected_full);
        EXPECT_EQ(half, expected_half);
        EXPECT_EQ(trace.lines, (std::vector<std::string>{"<xxx> VAG EN", "<xxx> Y Blur"}));
    }
}

}  // namespace
}  // namespace cvdmft::blur
