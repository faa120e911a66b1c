#include "processors/denoise/library/tnr_sums.h"

#include <gmock/gmock.h>

#include <limits>

#include "support/planes.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Catches a bound that is let through by one, and an empty range that gives whatever the comparisons make of it.
TEST(TnrSums, ClampsKeepAValueWithinItsRange) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int64_t value, low, high, expected;
    };
    for (const Case& row : {Case{5, 0, 10, 5},
                            {-1, 0, 10, 0},
                            {11, 0, 10, 10},
                            {0, 0, 10, 0},
                            {10, 0, 10, 10},
                            {kMin, -3, -3, -3},
                            {kMax, kMin, kMax - 1, kMax - 1},
                            {kMin, kMin + 1, kMax, kMin + 1},
                            {7, 10, 0, 10},
                            {-7, 10, 0, 10},
                            {15, 10, 0, 10}}) {
        const auto narrow = [](int64_t value) { return static_cast<int32_t>(value); };
        EXPECT_EQ(tnr::ClampInt(narrow(row.value), narrow(row.low), narrow(row.high)), row.expected) << row.value;
        EXPECT_EQ(tnr::ClampInt64(row.value, row.low, row.high), row.expected) << row.value;
    }
    constexpr int64_t kWide = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(tnr::ClampInt64(kWide, 0, kWide - 1), kWide - 1);
    EXPECT_EQ(tnr::ClampInt64(-kWide - 1, -kWide, 0), -kWide);
}

TEST(TnrSums, BoxSumsAreClippedToThePlane) {
    PlaneBuffer<int32_t> sums(13, 12);
    tnr::BoxSumsOfDifference(Image(13, 12, 1), Image(13, 12, 3), sums);
    EXPECT_EQ(sums.at(0, 0), -2 * 6 * 6);
    EXPECT_EQ(sums.at(6, 5), -2 * 11 * 11);
    EXPECT_EQ(sums.at(12, 7), -2 * 6 * 10);
}

TEST(TnrSums, IntegralsReadTheirOwnBytes) {
    const Yuy2Pixel a[] = {{9, 1}, {2, 50}, {5, 2}, {5, 60}, {1, 70}, {8, 80}, {5, 90}, {5, 99}};
    const PlaneBuffer<Yuy2Pixel> b(4, 2, {5, 0});
    PlaneBuffer<int32_t> sums(4, 2);
    tnr::IntegralOfLumaDifference({a, 4, 2}, b, sums);
    EXPECT_THAT(sums.samples(), ElementsAre(4, 1, 1, 1, 0, 0, 0, 0));
    tnr::IntegralOfAbsoluteLumaDifference({a, 4, 2}, b, sums);
    EXPECT_THAT(sums.samples(), ElementsAre(4, 7, 7, 7, 8, 14, 14, 14));
    sums.Reset(2, 1);
    tnr::IntegralOfU({a, 4, 2}, sums);
    EXPECT_THAT(sums.samples(), ElementsAre(1, 3));
}

TEST(TnrSums, SmoothingSpreadsALineBinomially) {
    PlaneBuffer<Yuy2Pixel> frame(9, 1, {10, 200});
    frame.at(4, 0).luma += 64;
    Image smoothed(9, 1);
    tnr::SmoothLuma(frame, smoothed);
    EXPECT_EQ(smoothed, ImageOf({{10, 11, 16, 25, 30, 25, 16, 11, 10}}));
}

}  // namespace
}  // namespace cvdmft::test
