#include "blur/segmentation/library/head_disc_marks.h"

#include <gtest/gtest.h>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// 9 pixels are inside the disc and 4 more on its rim.
constexpr RoiRect kBox{0, 4, 0, 4};

Image Flat(uint8_t value) {
    return Image(5, 5, value);
}

TEST(HeadDiscMarks, EachMarksItsPartOfTheDisc) {
    const auto count = [](uint8_t value, auto mark) {
        Image out = Flat(1);
        mark(out);
        return CountOf(out, value);
    };
    const Image a = Flat(100), b = Flat(2), skin_u = Flat(128), skin_v = Flat(150);
    // A doubled disc has 21 pixels, 3 of them in the bottom row.
    EXPECT_EQ(count(199, [&](Plane out) { head_disc_raise(a, b, out, kBox, 128, 32, 128); }), 18);
    EXPECT_EQ(count(255, [&](Plane out) { head_disc_skin_raise(a, b, out, skin_u, skin_v, kBox, 0, 99, 64); }), 9);
    EXPECT_EQ(count(1, [&](Plane out) { head_disc_skin_raise(a, b, out, skin_u, skin_u, kBox, 0, 99, 64); }), 25);
    EXPECT_EQ(count(254, [&](Plane out) { head_disc_skin_mark(out, skin_u, skin_v, kBox, 128); }), 18);
    EXPECT_EQ(count(254, [&](Plane out) { head_disc_skin_mark(out, Flat(129), skin_v, kBox, 128); }), 0);
    // The disc of a box three columns wide reaches the columns beside it.
    EXPECT_EQ(count(254, [&](Plane out) { head_disc_skin_mark(out, skin_u, skin_v, {0, 4, 1, 3}, 128); }), 18);
    EXPECT_EQ(count(254, [&](Plane out) { head_disc_skin_mark_window(out, skin_u, skin_v, kBox, 128, kBox); }), 21);
    EXPECT_EQ(count(255, [&](Plane out) { head_disc_threshold(a, b, out, 118, kBox); }), 13);
    EXPECT_EQ(count(255, [&](Plane out) { head_disc_threshold(a, b, out, 119, kBox); }), 0);
    EXPECT_EQ(count(255, [&](Plane out) { head_disc_threshold_1(a, out, 120, {2, 6, 2, 6}); }), 6);
    EXPECT_EQ(count(255,
                    [&](Plane out) {
                        head_disc_threshold_uv(a, skin_u, skin_v, out, 0, {128, 128, 150, 150}, kBox);
                    }),
              13);
    EXPECT_EQ(count(19, [&](Plane out) { head_disc_ratio(a, b, out, kBox); }), 9);
    EXPECT_EQ(count(0, [&](Plane out) { head_disc_ratio(b, a, out, kBox); }), 25);
}

TEST(HeadDiscMarks, FixedSkinFillSparesExcludedPixels) {
    Image mask = Flat(0), exclusion = Flat(199);
    exclusion.at(2, 2) = 200;
    Scratch scratch;
    // Skin, but too grey to give a mean colour.
    head_skin_fill_fixed(mask, YuvImage{Flat(99), Flat(130), Flat(131)}, kBox, 64, kBox, exclusion, scratch);
    EXPECT_EQ(mask.at(2, 2), 0);
    EXPECT_EQ(mask.at(2, 1), 255);
    EXPECT_EQ(mask.at(1, 1), 220);
}

TEST(HeadDiscMarks, HistoryBlendsByZone) {
    Image mask(4, 1, 100), history(4, 1, 201);
    mask_history_blend_box(mask, history, 0, 2, 2, {0, 0, 1, 3});
    EXPECT_EQ(history, ImageOf({{0, 120, 150, 120}}));
    EXPECT_EQ(mask, ImageOf({{100, 120, 190, 120}}));
    mask_history_blend_box(mask, history, -1, 2, 2, {0, 0, 1, 3});
    EXPECT_EQ(history, Image(4, 1));

    mask = Image(4, 1, 100);
    history = Image(4, 1, 201);
    mask_history_blend_disc(mask, history, {0, 0, 0, 0}, kBox);
    EXPECT_EQ(mask, ImageOf({{190, 190, 120, 100}}));
}

}  // namespace
}  // namespace cvdmft::blur
