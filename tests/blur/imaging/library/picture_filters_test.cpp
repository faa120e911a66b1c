/*
 * Runs picture filters on tiny pictures and checks pixels or planes worked out by hand, above all
 * in the dark, at the borders and where values saturate.
 */
#include "blur/imaging/library/picture_filters.h"

#include <gmock/gmock.h>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(PictureFilters, SketchAmplifiesEdgesInTheDark) {
    // The figures fit an edge of four times the step. In the dark it is scaled by 128 over the
    // window's sum, taken as at least 16: for 5 and 10 the sum is 6 * 5 + 3 * 10 = 60.
    const struct {
        int left, right, expected;
    } cases[] = {{100, 100, 0}, {100, 110, 40}, {0, 200, 255}, {5, 10, 20 * 128 / 60}, {0, 1, 4 * 128 / 16}};
    Scratch scratch;
    for (const auto [left, right, expected] : cases) {
        YuvPicture picture(5, 3, {left, 9, 9});
        picture.Fill(3, 0, 2, 3, {right, 9, 9});
        edge_sketch(picture, scratch);
        EXPECT_EQ(picture.at(2, 1), (Yuv{expected, 128, 128})) << left << " to " << right;
        EXPECT_EQ(picture.y.at(0, 1) != 0, left != 0) << "missing neighbours count as black";
    }
}

TEST(PictureFilters, StretchUsesTheFullRangeAndLeavesAFlatPlane) {
    Image plane = ImageOf({{50, 51, 100, 150}});
    contrast_stretch(plane);
    // The result is (value - 50) * 255 / 100, cut down: 51 gives 2 and 100 gives 127. A flat plane
    // has no range to divide by.
    EXPECT_EQ(plane, ImageOf({{0, 2, 127, 255}}));
    Image flat(3, 2, 77);
    contrast_stretch(flat);
    EXPECT_EQ(flat, Image(3, 2, 77));
}

TEST(PictureFilters, MedianTakesTheUpperMiddleAtTheEdges) {
    YuvPicture picture(3, 3, {0, 20, 30});
    picture.y = ImageOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    picture.u.at(1, 1) = 255;
    YuvPicture output(3, 3);
    median3x3_yuv(picture, output);
    // The top left corner sees just 1, 2, 4 and 5 and takes 4, the upper of the middle two.
    EXPECT_EQ(output.y, ImageOf({{4, 4, 5}, {5, 5, 6}, {7, 7, 8}}));
    EXPECT_EQ(output.u, Image(3, 3, 20));
    EXPECT_EQ(output.v, Image(3, 3, 30));
}

TEST(PictureFilters, PosterizeSaturatesInsteadOfWrapping) {
    YuvPicture picture = RowOf({{15, 0, 99}, {16, 92, 100}, {239, 124, 155}, {240, 156, 255}});
    posterize_yuv(picture);
    // Luma goes to the nearest multiple of 32, with 256 held at 255. The chroma figures fit a
    // fourfold spread about 128 before that: 100 gives 16, then 32.
    EXPECT_EQ(picture.y, ImageOf({{0, 32, 224, 255}}));
    EXPECT_EQ(picture.u, ImageOf({{0, 0, 128, 255}}));
    EXPECT_EQ(picture.v, ImageOf({{0, 32, 224, 255}}));
}

TEST(PictureFilters, BoxesAreOutlinesThatStayOnThePicture) {
    const auto drawn = [](auto draw, RoiRect box) {
        YuvPicture picture(7, 4);
        draw(box, picture, Yuv{255, 0, 255});
        EXPECT_EQ(picture.y, picture.v);
        return picture.y;
    };
    EXPECT_EQ(drawn(draw_box, {1, 3, 1, 4}), MaskOf({".......", ".####..", ".#..#..", ".####.."}));
    // Edges beyond the picture are left out here, while draw_box_x4 below pulls them to the last
    // row and column.
    EXPECT_EQ(drawn(draw_box, {1, 9, 4, 9}), MaskOf({".......", "....###", "....#..", "....#.."}));
    EXPECT_EQ(drawn(draw_box_x4, {0, 1, 1, 2}), MaskOf({"....###", "....#.#", "....#.#", "....###"}));
    EXPECT_EQ(drawn(draw_box, {-1, 2, 0, 2}), Image(7, 4));
    EXPECT_EQ(drawn(draw_box_x4, {-1, 2, 0, 2}), Image(7, 4));
}

}  // namespace
}  // namespace cvdmft::blur
