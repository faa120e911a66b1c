/*
 * Checks the depth filters and the depth gain against expected planes and wants exact equality.
 * The filters are measured against slow forms built here from direct means and running sums, while
 * the gain routines get small planes and a captured trace line. The slow forms must repeat the
 * order of the arithmetic, because the comparison allows no tolerance.
 */
#include "blur/imaging/depth_map.h"

#include <gtest/gtest.h>

#include <climits>

#include "blur/imaging/library/head_depth_gain.h"
#include "blur/imaging/plain_filters.h"
#include "support/native_trace.h"

namespace cvdmft::blur {
namespace {

using namespace test;

constexpr auto kKeepingQuotient = [](int64_t sum, int count, uint8_t centre) {
    return centre == 255 ? 255 : sum / count;
};

// Catches a head box or a radius from the tuning file that takes the window off the plane.
TEST(DepthFilter, MatchesDirectSumsForAnyBoxAndRadius) {
    constexpr Size kSize{50, 20};
    const Image source = NoisyMask(kSize);
    const Image once = SeparableMean(source, 1, kKeepingQuotient);
    const struct {
        int outer_radius;
        // Both boxes count their last row and column as inside. The second is the first cut to the
        // plane, so in the last case bottom 99 becomes 19 and left -7 becomes 0.
        RoiRect box, visible;
    } cases[] = {{3, {4, 15, 6, 44}, {4, 15, 6, 44}},
                 {9, {4, 5, 6, 8}, {4, 5, 6, 8}},
                 {INT_MAX, {10, 99, -7, 30}, {10, 19, 0, 30}}};
    Scratch scratch;
    Image plane;
    for (const auto& c : cases) {
        const RoiRect box = c.visible;
        Image cut = Drawn({box.right - box.left + 1, box.bottom - box.top + 1},
                          [&](int x, int y) { return once.at(box.left + x, box.top + y); });
        // The first pass already used radius 1, so an outer radius of 3 leaves 2 for this one. The
        // cap of 99 can replace huge radii, as it already reaches across all 50 columns.
        cut = SeparableMean(cut, std::min(c.outer_radius - 1, 99), kKeepingQuotient);
        plane = source;
        EXPECT_TRUE(depth_filter(plane, plane, 1, c.outer_radius, c.box, scratch));
        EXPECT_EQ(plane, Drawn(kSize, [&](int x, int y) {
                      return cut.view().contains(x - box.left, y - box.top) ? cut.at(x - box.left, y - box.top)
                                                                            : once.at(x, y);
                  }));
    }
    EXPECT_FALSE(depth_filter(source, plane, 1, 3, {}, scratch));
    EXPECT_FALSE(depth_filter(source, plane, 1, 1, cases[0].box, scratch));
    EXPECT_FALSE(depth_filter(source, plane, 1, INT_MIN, cases[0].box, scratch));
    // This box starts right of the plane and ends above its own top, so just the first pass shows.
    depth_filter(source, plane, 1, 3, {15, 4, 60, 70}, scratch);
    EXPECT_EQ(plane, once);
}

// Running sums, dropping before adding: any other order rounds differently.
PlaneBuffer<double> RunningMeanTransposed(const PlaneBuffer<double>& source, int radius) {
    const Size size = SizeOf(source);
    // Width and height are swapped, so a second call filters the other direction and turns the
    // plane upright again.
    PlaneBuffer<double> result(size.height, size.width);
    for (int y = 0; y < size.height; ++y) {
        double sum = 0;
        // The window is the half-open range from first to end. It shrinks at the borders, and the
        // divisor with it: at radius 1 the first pixel averages 2 samples.
        for (int x = 0, first = 0, end = 0; x < size.width; ++x) {
            while (first < x - radius) {
                sum -= source.at(first++, y);
            }
            while (end <= x + radius && end < size.width) {
                sum += source.at(end++, y);
            }
            result.at(y, x) = sum / (end - first);
        }
    }
    return result;
}

Image PlainGuidedFilter(const Image& input, const Image& guide, int radius, double epsilon) {
    const Size size = SizeOf(input);
    const Image ones(size.width, size.height, 1);
    const auto mean = [&](const Image& a, const Image& b) {
        return SeparableMean(Drawn<int>(size, [&](int x, int y) { return a.at(x, y) * b.at(x, y); }), radius,
                             kQuotient);
    };
    const auto p = mean(input, ones), i = mean(guide, ones), ii = mean(guide, guide), ip = mean(guide, input);
    auto a = Drawn<double>(size, [&](int x, int y) {
        // Covariance over variance, with epsilon scaled to squared bytes: 0.01 adds 650.25. A flat
        // window with epsilon 0 would divide 0 by 0 here, so the flat plane below is compared with
        // its own value instead.
        return (ip.at(x, y) - i.at(x, y) * p.at(x, y)) / (ii.at(x, y) - i.at(x, y) * i.at(x, y) + epsilon * 255 * 255);
    });
    auto b = Drawn<double>(size, [&](int x, int y) { return p.at(x, y) - a.at(x, y) * i.at(x, y); });
    for (int pass = 0; pass < 2; ++pass) {
        a = RunningMeanTransposed(a, radius);
        b = RunningMeanTransposed(b, radius);
    }
    return Drawn(size, [&](int x, int y) { return std::clamp(guide.at(x, y) * a.at(x, y) + b.at(x, y), 0.0, 255.0); });
}

// The flat stretches land on whole numbers, where the last bit of a running sum decides the byte.
TEST(GuidedFilter, MatchesThePlainFormBitForBit) {
    Scratch scratch;
    for (const Size size : kAwkwardSizes) {
        const Image guide = Noise(size);
        const Image input = Drawn(size, [&](int x, int y) { return x < 20 ? guide.at(x, y) : 255; });
        Image plane = input;
        guided_filter(plane, 4, 0.5, scratch);
        EXPECT_EQ(plane, PlainGuidedFilter(input, input, 4, 0.5));
        guided_filter_2(plane = input, guide, 1, 0.01, scratch);
        EXPECT_EQ(plane, PlainGuidedFilter(input, guide, 1, 0.01));
    }
    Image flat(9, 9, 77);
    guided_filter(flat, 4, 0, scratch);
    EXPECT_EQ(flat, Image(9, 9, 77));
}

TEST(DepthGain, SaturatesTheReferenceForeground) {
    // The figures fit depth times gain over 150, then the larger of that and the reference: at 300
    // the 30 doubles to 60, which beats 0 but gives way to 99. A reference of 254 is not
    // foreground, so the gain stays at 150, which scales nothing.
    const struct {
        uint8_t foreground_depth, reference;
        const char* line;
        Image expected;
    } cases[] = {{200, 255, "DEPTH GAIN : 300\n", ImageOf({{255, 60, 99}})},
                 {0, 255, "DEPTH GAIN : 1000\n", ImageOf({{255, 200, 200}})},
                 {200, 254, "DEPTH GAIN : 150\n", ImageOf({{254, 30, 99}})}};
    for (const auto& c : cases) {
        Image depth = ImageOf({{c.foreground_depth, 30, 30}});
        const TraceCapture trace;
        depth_gain_auto(depth, ImageOf({{c.reference, 0, 99}}), 0);
        EXPECT_EQ(depth, c.expected);
        EXPECT_EQ(trace.lines, std::vector<std::string>{c.line});
    }
}

// Catches the count times the target overflowing 32 bits, from 35792 foreground pixels on.
TEST(DepthGain, TakesAForegroundThatFillsThePlane) {
    // The limit of 35792 pixels fits a target of 60000: their product is 2147520000, just over
    // 2147483647. And 60000 over the depth of 200 is the 300 expected.
    Image depth(kHalfWidth, kHalfHeight, 200);
    const TraceCapture trace;
    depth_gain_auto(depth, Image(kHalfWidth, kHalfHeight, 255), 150);
    EXPECT_EQ(trace.lines, std::vector<std::string>{"DEPTH GAIN : 300\n"});
}

TEST(DepthGain, TreatsTheCircleInTheBoxApart) {
    constexpr RoiRect kBox{.top = 0, .bottom = 2, .left = 0, .right = 4};
    Image depth(6, 4, 10);
    // The circle has its centre at column 2, row 1 and radius 2, so a box corner at squared
    // distance 5 keeps 10.
    depth_gain_circle(depth, Image(6, 4), 10, 10, kBox, 50);
    EXPECT_EQ(
        depth,
        ImageOf(
            {{10, 50, 50, 50, 10, 10}, {50, 50, 50, 50, 50, 10}, {10, 50, 50, 50, 10, 10}, {10, 10, 10, 10, 10, 10}}));
    // The soft edge falls with the squared distance from the same centre: 1 keeps 50, 2 gives 40,
    // 4 gives 20 and 5 is back at 10.
    depth_gain_circle_soft(depth = Image(6, 2, 10), Image(6, 2), 10, 10, kBox, 50, 3);
    EXPECT_EQ(depth, ImageOf({{10, 40, 50, 40, 10, 10}, {20, 50, 50, 50, 20, 10}}));

    PlaneBuffer<uint16_t> wide(4, 3, 9);
    zero_box_outline16(wide, {.top = 0, .bottom = 7, .left = 1, .right = 3});
    EXPECT_EQ(wide.samples(), (std::vector<uint16_t>{9, 0, 0, 0, 9, 0, 9, 0, 9, 0, 9, 0}));
}

}  // namespace
}  // namespace cvdmft::blur
