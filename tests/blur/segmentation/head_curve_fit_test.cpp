/*
 * Checks the curve fits that smooth the sides of a head mask, from the bare polynomial and
 * quadratic solvers up to the routines that redraw mask rows. Masks are built from formulas for
 * the left and right edge, so the expected columns can be worked out from the same formulas.
 * Degenerate input has its own cases, because a failed fit must not corrupt the mask or the model.
 */
#include <cmath>

#include "blur/segmentation/head_curve_fit.h"
#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/head_side_fits.h"
#include "blur/segmentation/library/quadratic_fit.h"
#include "blur/segmentation/poly_fit.h"
#include "support/native_trace.h"

namespace cvdmft::blur::head_test {
namespace {

using testing::DoubleNear;
using testing::Pointwise;
using Values = std::vector<int32_t>;

TEST(PolyFit, FitsOverNormalisedAbscissaeAndTruncates) {
    // The best line is y = 0.4 * (x - 11.5) + 0.5.
    curve_model model;
    // The abscissae have mean 11.5 and variance (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25, dividing
    // by the number of points.
    ASSERT_TRUE(poly_fit(model, Values{10, 11, 12, 13}, Values{0, 0, 1, 1}, 1));
    EXPECT_FLOAT_EQ(model.mean, 11.5f);
    EXPECT_FLOAT_EQ(model.std, std::sqrt(1.25f));
    Values values(3);
    eval_head_curve(model, Values{6, 12, 17}, values);
    // The line gives -1.7, 0.7 and 2.7, and truncation goes towards zero, so the first value is -1
    // and not -2.
    EXPECT_EQ(values, (Values{-1, 0, 2}));

    // Refused in turn: lists of different length, no points, abscissae without spread, and too
    // many points.
    EXPECT_FALSE(poly_fit(model, Values{1, 2}, Values{1}, 2));
    EXPECT_FALSE(poly_fit(model, Values{}, Values{}, 2));
    EXPECT_FALSE(poly_fit(model, Values{4, 4}, Values{1, 2}, 2));
    EXPECT_FALSE(poly_fit(model, Values(kMaxFitPoints + 1), Values(kMaxFitPoints + 1), 2));
    // The refused fits asked for degree 2, so the 1 shows that they left the earlier model's
    // degree alone.
    EXPECT_EQ(model.degree, 1);

    // With fewer points than coefficients the curve still passes through them.
    ASSERT_TRUE(poly_fit(model, Values{1, 2, 4}, Values{500, 900, 100}, 5));
    eval_head_curve(model, Values{1, 2, 4}, values);
    EXPECT_THAT(std::vector<double>(values.begin(), values.end()), Pointwise(DoubleNear(1), {500, 900, 100}));
}

// Fills rows 0 to rows - 1 from the left to the right column that `edges(y)` returns, both
// included.
template <typename Edges>
Image MaskWithEdges(int rows, Edges edges) {
    Image mask(kHalfWidth, kHalfHeight);
    for (int y = 0; y < rows; ++y) {
        const auto [left, right] = edges(y);
        FillRectangle(mask, left, y, right - left + 1, 1, 255);
    }
    return mask;
}

// A fit lands a hair to either side of a whole number, and is then truncated.
void ExpectExtent(const Image& mask, int y, int left, int right, int tolerance = 1) {
    EXPECT_NEAR(Extent(mask, y).first, left, tolerance) << "row " << y;
    EXPECT_NEAR(Extent(mask, y).second, right, tolerance) << "row " << y;
}

// Row 25 bulges 8 columns to the left and must be smoothed away. From row 100 the input is
// 10..250, but the result must go on along the head's curves: in row 140 that is 170 to 319, the
// right side being cut at the plane's border.
TEST(FitHeadCurve, SmoothsTheHeadAndExtendsItOverTheShoulders) {
    const auto left = [](int y) { return 120 + (y - 40) * (y - 40) / 200; };
    const auto right = [](int y) { return 200 + y; };
    Image mask = MaskWithEdges(
        151, [&](int y) { return y < 100 ? std::pair(left(y) - (y == 25 ? 8 : 0), right(y)) : std::pair(10, 250); });
    const Image before = mask;
    Scratch scratch;
    fit_head_curve(mask, {}, scratch);
    EXPECT_EQ(mask, before);

    fit_head_curve(mask, {0, 100, 0, 0}, scratch);
    for (int y = 0; y < 150; ++y) {
        ExpectExtent(mask, y, left(y), std::min(right(y), 319), 2);
    }
    // Row 150 was filled in the input, yet comes back empty.
    EXPECT_EQ(Extent(mask, 150), std::pair(-1, -1));
}

// Catches a fit without data that collapses its rows onto column 0.
TEST(FitHeadCurve, KeepsBandsThatCannotBeFitted) {
    Scratch scratch;
    const Image three_rows = MaskOf({".##..", "..###", ".#..."});
    // Both splits of the three rows leave too little to fit, so all four routines must return the
    // mask as it was.
    for (const int head_bottom : {0, 1}) {
        Image mask = three_rows;
        fit_head_curve(mask, {0, head_bottom, 0, 4}, scratch);
        fit_head_curve_sym(mask, {0, head_bottom, 0, 4}, scratch);
        fit_head_sides_quad(mask, {0, head_bottom, 0, 4});
        clip_head_sides_quad(mask, {0, head_bottom, 0, 4});
        EXPECT_EQ(mask, three_rows);
    }
    Image two_rows = MaskOf({".##..", "..###"});
    fit_head_curve(two_rows, {0, 1, 0, 4}, scratch);
    // With the head bottom in the last of two rows, the mask is emptied instead of kept.
    EXPECT_EQ(two_rows, Image(5, 2));
}

// The right edge of the input moves from 110 to 199, but the result stays at 152, so it follows
// from the left edge and the face box.
TEST(HeadSideFits, SymmetricMirrorsTheLeftEdge) {
    Image mask = MaskWithEdges(90, [](int y) { return std::pair(100, 110 + y); });
    Scratch scratch;
    const test::TraceCapture trace;
    fit_head_curve_sym(mask, {0, 60, 110, 150}, scratch);
    for (const int y : {0, 45, 89}) {
        ExpectExtent(mask, y, 100, 152);
    }
    // The count fits one opening line plus one for each of the 90 rows.
    ASSERT_EQ(trace.lines.size(), 91u);
    EXPECT_THAT(trace.lines[0], testing::StartsWith("a: 17.318"));
    EXPECT_THAT(trace.lines[1], testing::MatchesRegex("X: .*, Y: 0.000000, Sym_x: 15.*, Sym_y: .*, face_w: 40"));
}

// At 45 degrees the runs rise to the right, and their length of 52 spans 73 columns of a row.
TEST(HeadSideFits, SymmetricMirrorsAcrossATiltedAxis) {
    Image mask = MaskWithEdges(90, [](int y) { return std::pair(100 + y, 300); });
    Scratch scratch;
    fit_head_curve_sym(mask, {0, 60, 110, 150}, scratch);
    // A run starting k rows lower crosses row 20 at column 120 + 2k. A diagonal length of 52
    // allows k up to 36, hence column 192.
    ExpectExtent(mask, 20, 120, 192, 2);
    // No run starts below row 89, so only its own first pixel remains.
    ExpectExtent(mask, 89, 189, 189);
}

TEST(HeadSideFits, QuadraticsReplaceOrClipTheSides) {
    // Below the head: one row too narrow, one a little too wide, the rest far too wide.
    const Image person = MaskWithEdges(60, [](int y) {
        const int extra = y < 40 ? 0 : y == 40 ? -10 : y == 41 ? 4 : 30;
        return std::pair(120 - y - extra, 180 + y + extra);
    });
    Image mask = person;
    fit_head_sides_quad(mask, {0, 39, 130, 170});
    ExpectExtent(mask, 10, 110, 190, 0);
    // Extrapolating the head's straight sides gives 80 and 220, so the narrow row widens from
    // 90..210.
    ExpectExtent(mask, 40, 80, 219, 0);
    ExpectExtent(mask, 50, 70, 230, 0);

    mask = person;
    clip_head_sides_quad(mask, {0, 39, 130, 170});
    // Clipping leaves a row alone that is narrower than the fit, and in row 41 also an overshoot
    // of 4. Row 50 is cut from 40..260 to just outside the fitted 70..230.
    ExpectExtent(mask, 40, 90, 210, 0);
    ExpectExtent(mask, 41, 75, 225, 0);
    ExpectExtent(mask, 50, 68, 232);
}

TEST(QuadraticFit, InvertsWithOneSwapAndRefusesSingularInput) {
    Matrix3 matrix{{{0, 2, 0}, {1, 0, 3}, {0, 4, 8}}};
    ASSERT_TRUE(invert3x3(matrix));
    EXPECT_EQ(matrix, (Matrix3{{{0.75, 1, -0.375}, {0.5, 0, 0}, {-0.25, 0, 0.125}}}));
    // The first matrix has an inverse but would need two row swaps; the second has a column of
    // zeros. Both are refused and must come back unchanged.
    for (const Matrix3& stuck :
         {Matrix3{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, Matrix3{{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}}}) {
        matrix = stuck;
        EXPECT_FALSE(invert3x3(matrix));
        EXPECT_EQ(matrix, stuck);
    }

    // Coefficients start with the constant: 3 - x + 2x² gives 4, 9 and 48 at 1, 2 and 5.
    EXPECT_THAT(fit_quadratic(Values{1, 2, 5}, Values{4, 9, 48}).value(), Pointwise(DoubleNear(1e-9), {3, -1, 2}));
    // Two distinct abscissae cannot determine three coefficients.
    EXPECT_FALSE(fit_quadratic(Values{3, 7, 7}, Values{1, 2, 3}));
}

}  // namespace
}  // namespace cvdmft::blur::head_test
