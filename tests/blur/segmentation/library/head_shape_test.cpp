#include "blur/segmentation/library/head_shape.h"

#include <gmock/gmock.h>

#include "blur/imaging/row_span.h"
#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(HeadShape, HasACrownBulgingSidesAndRoundedShoulders) {
    Image mask(320, 180, 9);
    head_shape_mask({60, 100, 140, 180}, mask);
    const struct {
        int y, first, last;
    } rows[] = {{20, 155, 165},  {27, 140, 180}, {74, 120, 200}, {100, 126, 194},
                {101, 114, 206}, {130, 88, 232}, {179, 80, 240}};
    for (const auto [y, first, last] : rows) {
        const RowSpan span = nonzero_span(mask, y);
        EXPECT_EQ(std::pair(span.first, span.last), std::pair(first, last)) << y;
        EXPECT_EQ(std::count(mask.view().row(y), mask.view().row(y + 1), 255), span.length());
    }
    EXPECT_TRUE(nonzero_span(mask, 19).empty());
}

TEST(HeadShape, AnyBoxIsSafeAndANarrowOneGivesNothing) {
    Image mask(60, 40, 9);
    for (const RoiRect face : {RoiRect{0, 90, -30, 90}, {72, 90, 10, 50}, {-90, -50, 59, 90}, {30, 0, 0, 59}}) {
        head_shape_mask(face, mask);
    }
    head_shape_mask({10, 30, 10, 29}, mask);
    EXPECT_EQ(mask, Image(60, 40));
}

TEST(HeadShape, TheParabolaPassesThroughItsPoint) {
    const Parabola parabola = parabola_coeffs(7, 10, 3, 2);
    EXPECT_EQ(parabola.a, -0.5);
    EXPECT_EQ(parabola.b, 10);
    EXPECT_EQ(parabola_coeffs(3, 10, 3, 2).a, 0);
}

}  // namespace
}  // namespace cvdmft::blur
