/*
 * Checks the box filters against direct window sums over awkward sizes and radii, and the
 * integral-image mean against hand-worked boxes. Extreme radii and corners make sure that
 * arithmetic on them neither overflows nor leaves the plane.
 */
#include "blur/imaging/box_filter.h"

#include <gtest/gtest.h>

#include <climits>

#include "blur/imaging/integral_image.h"
#include "blur/imaging/plain_filters.h"
#include "blur/imaging/skin_beauty.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// Catches a wrong count at the edges, a window wider than the plane, and a pass that reads its own output.
TEST(BoxFilter, MatchesDirectWindowSums) {
    Scratch scratch;
    for (const Size size : kAwkwardSizes) {
        for (const int radius : {0, 1, 2, 4, 13}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " radius " << radius);
            const Image source = Noise(size);
            Image blurred = source;
            // Source and destination are the same plane, so a pass that read its own results would
            // differ from the reference.
            box_blur_plane(blurred, blurred, radius, scratch);
            EXPECT_EQ(blurred, SeparableMean(source, radius, kTableQuotient));

            const auto wide = Drawn<uint32_t>(size, [&](int x, int y) { return source.at(x, y); });
            auto mean = wide;
            box_mean_u8(source, mean, radius, scratch);
            EXPECT_EQ(mean, SeparableMean(wide, radius, kQuotient));

            const auto squares = Drawn<uint32_t>(size, [&](int x, int y) { return wide.at(x, y) * wide.at(x, y); });
            box_mean_u32(squares, mean, radius, scratch);
            EXPECT_EQ(mean, SeparableMean(squares, radius, kQuotient));
            // Takes the 8-bit source and squares it itself, and it is held to the table's
            // rounding, whereas box_mean_u32 above must divide exactly.
            skin_box_mean_sq(source, mean, radius, scratch);
            EXPECT_EQ(mean, SeparableMean(squares, radius, kTableQuotient));
        }
    }
}

// Catches the table's upward rounding wrapping white to black, and an index past the table.
TEST(BoxFilter, KeepsWhiteWhiteAtAnyRadius) {
    Scratch scratch;
    for (const int radius : {INT_MIN, 200, INT_MAX}) {
        Image white(700, 2, 255);
        box_blur_plane(white, white, radius, scratch);
        EXPECT_EQ(white, Image(700, 2, 255));
    }
}

TEST(BoxMean, TakesExclusiveCornersAndClampsThem) {
    const Image source = ImageOf({{10, 20, 30}, {40, 50, 60}, {70, 80, 95}});
    // Filled with 77 beforehand, so an entry that integral_image leaves unwritten spoils the
    // means.
    PlaneBuffer<uint32_t> sums(3, 3, 77);
    integral_image(source, sums);
    EXPECT_EQ(box_mean(sums, -1, 0, -1, 0), 10);
    // The first corner is excluded and the second included: columns and rows 1 to 2 hold 50, 60,
    // 80 and 95, and 285 / 4 gives 71.
    EXPECT_EQ(box_mean(sums, 0, 2, 0, 2), 71);
    EXPECT_EQ(box_mean(sums, -1, 1, 1, 2), 75);
    EXPECT_EQ(box_mean(sums, INT_MIN, INT_MAX, INT_MIN, INT_MAX), 50);
    EXPECT_EQ(box_mean(sums, 1, 1, -1, 2), 0);
    // Both corners clamp to the same edge, which leaves an empty box and a mean of 0 rather than a
    // division by zero.
    EXPECT_EQ(box_mean(sums, 5, 9, 5, 9), 0);
}

}  // namespace
}  // namespace cvdmft::blur
