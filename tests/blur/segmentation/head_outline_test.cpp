/*
 * Checks the steps that turn a head mask into an outline and back: sampling points from the mask,
 * drawing them as filled rows, rejecting outlines that do not suit the face, and pulling points
 * towards strong edges. Points run up the left side, along the top and down the right side. An
 * outline that a step rejects comes back as a list with no points, which is what most of the
 * failure cases look for.
 */
#include <climits>

#include "blur/segmentation/active_contour.h"
#include "blur/segmentation/curve_drawing.h"
#include "blur/segmentation/curve_extraction.h"
#include "blur/segmentation/head_fixtures.h"

namespace cvdmft::blur::head_test {
namespace {

// Rows 30 to 50 and columns 40 to 60; the limits in the cases below are worked out against this
// box.
constexpr RoiRect kFace{30, 50, 40, 60};

TEST(ExtractCurvePoints, SamplesSidesAndTopInOrder) {
    // 70 side rows give a step of 3. The top is looked for in columns 35..65: 31 points give a step of 2.
    Image mask = BoxMask(100, 90, {{20, 59, 30, 70}, {60, 89, 0, 95}});
    // A single pixel above the blob, of value 1, must decide the top of column 39, so any nonzero
    // value counts as set.
    mask.at(39, 12) = 1;
    point_list list;
    point_list_alloc(list, kPointListCapacity);
    Scratch scratch;
    extract_curve_points(list, mask, kFace, scratch);

    Points expected;
    // From row 89 up to row 32 in steps of 3 makes 20 points; the shoulders start at row 60 and
    // move the edge to column 0.
    for (int y = 89; y >= 32; y -= 3) {
        expected.push_back({y >= 60 ? 0 : 30, y});
    }
    for (int x = 37; x <= 55; x += 2) {
        expected.push_back({x, x == 39 ? 12 : 20});
    }
    for (int y = 32; y <= 89; y += 3) {
        expected.push_back({y >= 60 ? 95 : 70, y});
    }
    EXPECT_EQ(PointsOf(list), expected);
    EXPECT_EQ(std::tuple(list.n_left, list.n_top, list.n_right), std::tuple(20, 10, 20));
}

TEST(ExtractCurvePoints, TakesFewerPointsFromSmallMasksAndClearsTheMaskWithoutAHead) {
    // Three rows still give one point on each side; two rows give none, nor do five columns or a
    // blob that starts in the face's top row. The last two boxes, an empty one and one a column
    // narrower than kFace, also clear the mask.
    const struct {
        RoiRect blob;
        RoiRect roi;
        int points;
        bool keeps_mask;
    } cases[] = {
        {{20, 42, 45, 56}, kFace, 20 + 10 + 20, true},
        {{20, 40, 45, 55}, kFace, 19 + 9 + 19, true},
        {{20, 22, 45, 50}, kFace, 1 + 4 + 1, true},
        {{20, 21, 45, 56}, kFace, 0, true},
        {{20, 42, 45, 49}, kFace, 0, true},
        {{30, 60, 45, 56}, kFace, 0, true},
        {{20, 42, 45, 56}, {}, 0, false},
        {{20, 42, 45, 56}, {30, 50, 40, 59}, 0, false},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        Image mask = BoxMask(100, 90, {c.blob});
        // The list starts with a stale point, so a count of 0 proves that it was reset.
        point_list list = ListOf({{1, 1}});
        extract_curve_points_2(list, mask, c.roi, scratch);
        EXPECT_EQ(list.n, c.points) << "case " << &c - cases;
        EXPECT_EQ(mask, c.keeps_mask ? BoxMask(100, 90, {c.blob}) : Image(100, 90)) << "case " << &c - cases;
    }
}

TEST(DrawCurve, FillsStretchesAndBoundsTheRows) {
    // The last point is not drawn, so the lowest row has only its left end.
    const point_list list = ListOf({{1, 4}, {3, 0}, {6, 0}, {8, 4}});
    const auto drawn = [&](int stretch) {
        Scratch scratch;
        // The fill of 7 must vanish everywhere, including the rows that the curve does not reach.
        Image mask(10, 6, 7);
        draw_curve(list, mask, stretch, scratch);
        return mask;
    };
    EXPECT_EQ(drawn(0), MaskOf({"...####...", "..#####...", "..######..", ".#######..", ".#........", ".........."}));
    EXPECT_EQ(drawn(2), MaskOf({".########.", "#########.", "##########", "##########", "####......", ".........."}));
    EXPECT_EQ(drawn(-1), MaskOf({"....##....", "...###....", "...####...", "..#####...", "..........", ".........."}));
    // The extreme stretches must saturate and not overflow: the five rows of the curve become full
    // or empty.
    EXPECT_EQ(drawn(INT_MAX), BoxMask(10, 6, {{0, 4, 0, 9}}));
    EXPECT_EQ(drawn(INT_MIN), Image(10, 6));

    Scratch scratch;
    Image mask(30, 10);
    // The outline ends in row 12, below the mask's last row 9, and must be cut there. Shrinking by
    // 5 moves the sides to 2 + 5 = 7 and 27 - 5 = 22.
    draw_curve(ListOf({{2, 12}, {2, 1}, {27, 1}, {27, 12}}), mask, -5, scratch);
    EXPECT_EQ(mask, BoxMask(30, 10, {{3, 9, 7, 22}}));
}

point_list Arch(int left, int right, int top) {
    return ListOf({{left, 80}, {left, top}, {right, top}, {right, 80}});
}

// Sides 40 columns apart pass and 41 fail. With sides 20 apart, a top in row 31 passes and one in
// row 32 fails, although the wider arch passes with its top in row 40.
TEST(FillCurveRows, EmptiesAnOutlineThatDoesNotFitTheFace) {
    const struct {
        point_list list;
        RoiRect roi;
        bool kept;
    } cases[] = {{Arch(30, 70, 40), kFace, true}, {Arch(30, 71, 40), kFace, false}, {Arch(0, 99, 40), kFace, false},
                 {Arch(30, 50, 31), kFace, true}, {Arch(30, 50, 32), kFace, false}, {Arch(30, 70, 0), {}, false}};
    Scratch scratch;
    for (const auto& c : cases) {
        point_list list = c.list;
        fill_curve_rows(c.roi, list, 100, 90, scratch);
        EXPECT_EQ(list.n, c.kept ? 4 : 0) << "case " << &c - cases;
    }
}

TEST(TestCurveRows, NeedsAFifthOfThePixelsBesideTheLine) {
    // Down and up the same ten rows, which must count once: 110 pixels.
    const point_list line = ListOf({{20, 0}, {20, 9}, {20, 0}});
    Scratch scratch;
    // The band is 11 columns wide, 15 to 25. Two full rows give 22 of 110 pixels, exactly a fifth,
    // which is enough.
    EXPECT_TRUE(test_curve_rows(line, BoxMask(40, 20, {{0, 0, 0, 39}, {9, 9, 0, 39}}), kFace, scratch));
    // Row 2 ends at column 24 and adds only 10, so the sum is 21 and just misses.
    EXPECT_FALSE(test_curve_rows(line, BoxMask(40, 20, {{1, 1, 0, 39}, {2, 2, 0, 24}}), kFace, scratch));
    // Without a face box the test passes even on an empty mask.
    EXPECT_TRUE(test_curve_rows(line, Image(40, 20), {}, scratch));
}

// Adds the squared distance of each point from the one before and subtracts both planes' values
// there, so short outlines on strong edges score lowest. The first point is its own predecessor
// and adds no distance.
int Energy(const Points& points, ConstPlane a, ConstPlane b) {
    int energy = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [x, y] = points[i];
        const auto [previous_x, previous_y] = points[i == 0 ? 0 : i - 1];
        if (!a.contains(x, y)) {
            return INT_MAX;
        }
        energy += (x - previous_x) * (x - previous_x) + (y - previous_y) * (y - previous_y) - a.at(x, y) - b.at(x, y);
    }
    return energy;
}

// Also catches end points that move and points that leave the plane.
TEST(SmoothCurve, OneIterationFindsTheBestOfAllMoves) {
    Scratch scratch;
    const Points start{{0, 5}, {0, 2}, {4, 0}, {7, 5}, {7, 3}};
    for (unsigned seed = 0; seed < 20; ++seed) {
        const Image a = RandomImageIn(8, 6, 0, 20, seed);
        const Image b = RandomImageIn(8, 6, 0, 20, seed + 100);
        int least = INT_MAX;
        // Reads `moves` as three digits in base 9, one for each inner point. Digit 5 means 5 % 3 -
        // 1 = 1 across and 5 / 3 - 1 = 0 down.
        for (int moves = 0; moves < 9 * 9 * 9; ++moves) {
            Points points = start;
            for (int i = 1, rest = moves; i <= 3; ++i, rest /= 9) {
                points[i] = {points[i].x + rest % 3 - 1, points[i].y + rest / 3 % 3 - 1};
            }
            least = std::min(least, Energy(points, a, b));
        }
        point_list list = ListOf(start);
        smooth_curve(a, b, list, 1, scratch);
        // Compares energies and not points, since several outlines may share the lowest energy.
        EXPECT_EQ(Energy(PointsOf(list), a, b), least);
    }
}

TEST(SmoothCurve, StopsAtTheCapOrWhenTheGainIsSmall) {
    // The middle point climbs a column that brightens by `slope` per row while its neighbours stay
    // in row 0. The same plane is passed twice, so each row gains twice the slope.
    const auto height_reached = [](int slope, int max_iterations) {
        Image edges(3, 12);
        for (int y = 0; y < 12; ++y) {
            edges.at(1, y) = static_cast<uint8_t>(y * slope);
        }
        Scratch scratch;
        point_list list = ListOf({{0, 0}, {1, 0}, {2, 0}});
        smooth_curve(edges, edges, list, max_iterations, scratch);
        return list.points[1].y;
    };
    EXPECT_EQ(height_reached(0, 10), 0);
    // Row 4 would still gain 40 - 14 = 26, so only the cap of three iterations stops the point
    // here.
    EXPECT_EQ(height_reached(20, 3), 3);
    // Moving to row y gains 2 * slope - (4 * y - 2): 4 at row 4, the first gain below 5.
    EXPECT_EQ(height_reached(9, 10), 4);

    Scratch scratch;
    // Column 9 is off the 3 by 3 plane, so the whole outline is dropped.
    point_list off_plane = ListOf({{0, 0}, {9, 0}, {2, 0}});
    smooth_curve(Image(3, 3), Image(3, 3), off_plane, 10, scratch);
    EXPECT_EQ(off_plane.n, 0);
}

}  // namespace
}  // namespace cvdmft::blur::head_test
