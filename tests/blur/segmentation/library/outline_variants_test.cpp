#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/face_connected_masks.h"
#include "blur/segmentation/library/outline_fills.h"
#include "blur/segmentation/library/outline_moves.h"
#include "blur/segmentation/library/outline_sources.h"
#include "support/temporary_folder.h"

namespace cvdmft::blur::head_test {
namespace {

// Half width 16, so the outline is looked for 6 pixels to each side of the box, in rows 14..68.
constexpr RoiRect kFace{30, 62, 34, 66};

Image Boxes(std::initializer_list<RoiRect> boxes) {
    return BoxMask(100, 100, boxes);
}

TEST(OutlineSources, DenseTopAndBand) {
    Image mask = Boxes({{20, 99, 0, 99}});
    point_list list;
    Scratch scratch;
    extract_curve_points_dense_top(list, mask, kFace, scratch);
    ASSERT_EQ(list.n, 60);
    EXPECT_EQ((Points{list.points[0], list.points[20], list.points[39]}), (Points{{0, 99}, {28, 20}, {66, 20}}));

    // The band has columns 2..98 and ends with row 94; the sides begin one step of 3 above that.
    extract_curve_points_band(list, mask, kFace, scratch);
    ASSERT_EQ(list.n, 60);
    EXPECT_EQ((Points{list.points[0], list.points[19], list.points[59]}), (Points{{2, 91}, {2, 34}, {98, 91}}));
}

TEST(OutlineSources, CircleIsClampedAndKeepsTheCount) {
    point_list list;
    circle_points(list, 80, 100, kFace);
    EXPECT_EQ(list.n, 0);
    EXPECT_EQ((Points{list.points[0], list.points[2], list.points[5], list.points[10]}),
              (Points{{79, 46}, {75, 64}, {49, 78}, {18, 45}}));
}

// Of two equal edges the outer one wins; an edge beyond the reach is not seen.
TEST(OutlineSources, FindTheOutermostStrongestEdges) {
    const Image sides = Boxes({{0, 99, 27, 27}, {0, 99, 31, 32}, {0, 99, 69, 70}});
    point_list list;
    edge_outline_points(list, sides, Boxes({{18, 19, 0, 99}}), kFace);
    ASSERT_EQ(list.n, 20);
    EXPECT_EQ(
        (Points{list.points[0], list.points[6], list.points[7], list.points[12], list.points[13], list.points[19]}),
        (Points{{31, 68}, {31, 32}, {33, 18}, {58, 18}, {70, 32}, {70, 68}}));

    point_list right;
    edge_side_points(list, right, sides, kFace);
    ASSERT_EQ(std::pair(list.n, right.n), std::pair(10, 10));
    EXPECT_EQ((Points{list.points[0], right.points[9]}), (Points{{31, 18}, {70, 54}}));
    edge_side_points(list, right, sides, {});
    EXPECT_EQ(list.n + right.n, 0);
}

TEST(OutlineSources, GapCentroidsWeighChromaAndSkipEmptyGaps) {
    Picture edges = FlatPicture(100, 100, 0, 0, 0);
    edges.y.at(41, 5) = edges.u.at(46, 15) = edges.y.at(55, 0) = edges.y.at(55, 20) = 10;
    point_list outline = ListOf({{30, 50}, {40, 20}, {50, 20}, {60, 20}, {70, 50}}, 1, 3);
    point_list centroids = ListOf({{1, 1}});
    top_gap_centroids(outline, centroids, edges.planes(), kFace);
    EXPECT_EQ(PointsOf(centroids), (Points{{45, 13}}));
    top_gap_centroids(outline, centroids, edges.planes(), {});
    EXPECT_EQ(outline.n + centroids.n, 0);
}

TEST(OutlineMoves, OneAxisContoursMoveEveryPointOntoTheEdge) {
    const test::TemporaryFolder folder;
    Scratch scratch;
    Picture flat = FlatPicture(100, 100, 0, 0, 0);
    point_list side = ListOf({{2, 0}, {8, 10}, {3, 20}});
    // Only the wide plane reaches the first point; the sharp one then decides.
    smooth_curve_horizontal(side, Boxes({{0, 99, 8, 8}}), flat.y, flat.planes(), Boxes({{0, 99, 7, 7}}), scratch);
    EXPECT_EQ(PointsOf(side), (Points{{8, 0}, {8, 10}, {8, 20}}));
    EXPECT_EQ(folder.Read("D:\\contour_dbg1.txt") + folder.Read("D:\\contour_dbg.txt"), "3\n0\n");

    Picture edges{BoxMask(100, 100, {{1, 1, 0, 99}}, 30), flat.u, BoxMask(100, 100, {{5, 5, 0, 99}}, 10)};
    point_list top = ListOf({{0, 1}, {10, 2}, {20, 3}});
    smooth_curve_vertical(top, edges.planes(), scratch);
    EXPECT_EQ(PointsOf(top), (Points{{0, 5}, {10, 5}, {20, 5}}));
}

// The lower point has a patch of colour to its left. Catches a flank at the wrong distance or with the wrong weight.
TEST(OutlineMoves, HorizontalContourSeeksEqualFlanks) {
    const test::TemporaryFolder folder;
    const Image no_edges(100, 2);
    Scratch scratch;
    for (const auto& [channel, least_step] : {std::pair(&Picture::y, 16), {&Picture::u, 4}, {&Picture::v, 4}}) {
        for (const int step : {least_step - 1, least_step}) {
            Picture picture = FlatPicture(100, 2, 0, 0, 0);
            picture.*channel = BoxMask(100, 2, {{1, 1, 0, 49}}, static_cast<uint8_t>(step));
            point_list side = ListOf({{50, 0}, {50, 1}});
            smooth_curve_horizontal(side, no_edges, no_edges, picture.planes(), no_edges, scratch);
            EXPECT_EQ(PointsOf(side), (step < least_step ? Points{{50, 0}, {50, 1}} : Points{{52, 0}, {53, 1}}));
        }
    }
}

TEST(OutlineMoves, SidesSnapOnlyWhenTheOutlineIsMostlyOnTheMask) {
    const auto arch = [](int left, int top, int right) {
        Points points(13, {top, 10});
        for (int i = 0; i < 6; ++i) {
            points[5 - i] = {left, 20 + i};
            points[7 + i] = {right, 20 + i};
        }
        return points;
    };
    Scratch scratch;
    point_list list = ListOf(arch(30, 45, 60), 6, 1);
    snap_curve_sides(list, Boxes({{0, 99, 10, 12}}), scratch);
    EXPECT_EQ(PointsOf(list), arch(30, 45, 60));
    snap_curve_sides(list, Boxes({{0, 99, 26, 70}}), scratch);
    EXPECT_EQ(PointsOf(list), arch(26, 34, 40));
}

TEST(OutlineFills, ClearOnlyWhatEachIsMeantTo) {
    const point_list arch = ListOf({{1, 3}, {1, 0}, {6, 0}, {6, 3}});
    const Image stray = MaskOf({".......#", "........", "........"});
    Scratch scratch;
    Image mask = stray;
    draw_curve_filled({}, mask, scratch);
    fill_curve_stretch_into(arch, mask, -2, scratch);
    EXPECT_EQ(mask, MaskOf({".......#", "...##...", "...##..."}));
    fill_curve_into(arch, mask, scratch);
    EXPECT_EQ(mask, MaskOf({".#######", ".######.", ".######."}));
    draw_curve_filled(arch, mask, scratch);
    EXPECT_EQ(mask, MaskOf({".######.", ".######.", ".######."}));

    mask = ImageOf({{200, 0, 0, 0, 0, 0}, {9, 0, 201, 0, 255, 0}});
    stretch_mask_rows(mask, 1, scratch);
    EXPECT_EQ(mask, ImageOf({{200, 0, 0, 0, 0, 0}, {0, 255, 255, 255, 255, 255}}));

    const test::TemporaryFolder folder;
    Picture picture = FlatPicture(3, 1, 9, 9, 9);
    dump_curve(ListOf({{0, 0}, {2, 0}}), picture.planes());
    EXPECT_EQ(folder.Read("D:\\curve.txt"), "2\n0 0\n2 0\n");
    EXPECT_EQ(picture.y, ImageOf({{255, 255, 9}}));
    EXPECT_EQ(picture.v, ImageOf({{0, 0, 9}}));
}

TEST(FaceConnectedMasks, CloseOnlyShortEnclosedGapsNearTheFace) {
    point_list list = ListOf({{1, 1}});
    Image mask = Boxes({{14, 14, 20, 41}, {30, 30, 20, 40}, {31, 31, 41, 41}, {47, 47, 20, 41}});
    mask.at(39, 20) = 1;
    Image expected = mask;
    FillRectangle(expected, 28, 15, 11, 15, 255);
    FillRectangle(expected, 40, 15, 1, 15, 255);
    close_column_gaps(list, mask, kFace);
    EXPECT_EQ(mask, expected);
    EXPECT_EQ(list.n, 1);
    close_column_gaps(list, mask, {});
    EXPECT_EQ(list.n, 0);
}

TEST(FaceConnectedMasks, KeepWhatHangsOnTheFace) {
    Image output(100, 100, 7);
    centre_run_mask(Boxes({{10, 10, 1, 60}, {10, 10, 62, 80}, {11, 11, 50, 53}, {12, 12, 50, 52}, {95, 95, 0, 99}}),
                    output, kFace);
    EXPECT_EQ(output, Boxes({{10, 10, 0, 62}, {11, 11, 48, 55}}));

    // The seeds are columns 42..58 of rows 23..30 and 38..54. Touching at a corner does not connect.
    const RoiRect chin{54, 99, 58, 70};
    const RoiRect hair{0, 23, 0, 42};
    Scratch scratch;
    grow_from_face_centre(Boxes({chin, hair, {31, 37, 45, 55}, {50, 53, 71, 80}}), output, kFace, scratch);
    EXPECT_EQ(output, Boxes({chin, hair}));
}

}  // namespace
}  // namespace cvdmft::blur::head_test
