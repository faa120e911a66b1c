/*
 * Checks how pixels are scored against a hair and a skin colour, how those colours are learnt from
 * a frame, and how points above and on the face are counted. The maps are first compared with
 * formulas in floating point. Several tests then use a flat picture with a skin-coloured box on
 * hair-coloured ground, so that means and counts follow from whole rows and columns.
 */
#include <cmath>
#include <cstdlib>

#include "blur/segmentation/colour_models.h"
#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/window_probabilities.h"
#include "support/native_trace.h"

namespace cvdmft::blur::head_test {
namespace {

using testing::ElementsAre;

// Its hair band is rows 4..12, its search window rows 4..25 and columns 5..23.
constexpr RoiRect kFace{12, 20, 10, 18};

// Scores a pixel by its distance from the model, after texture has pulled its luma towards the
// model. At a texture of 80, a luma of 60 against a model of 100 becomes (60 + 300 + 2) / 4 = 90;
// with equal chroma it scores 255 * exp(-0.3) = 188, where 60 itself would score 76.
int PlainHair(const Picture& smooth, const Image& sharp, ColourModel model, int x, int y) {
    // Columns outside the image count as 0, so a flat luma of 60 has a texture of 60 in the first
    // column and 0 further in.
    const auto luma = [&](int column) { return sharp.view().contains(column, y) ? sharp.at(column, y) : 0; };
    const int texture = std::abs(2 * luma(x) - luma(x - 1) - luma(x + 1));
    const int own = smooth.y.at(x, y);
    const int pulled = texture >= 75 ? (own + 3 * model.y + 2) / 4 : texture >= 40 ? (own + model.y + 1) / 2 : own;
    const int chroma = std::abs(smooth.u.at(x, y) - model.u) + std::abs(smooth.v.at(x, y) - model.v);
    return static_cast<int>(255.0 * std::exp(-(3 * std::abs(pulled - model.y) + 4 * chroma) / 100.0));
}

int PlainSkin(const Picture& smooth, ColourModel model, int x, int y) {
    const int u = smooth.u.at(x, y);
    const int v = smooth.v.at(x, y);
    const int distance = std::abs(smooth.y.at(x, y) - model.y) + 4 * std::abs(u - model.u) + 4 * std::abs(v - model.v);
    // Outside these ranges the score is 0 however close the model is. The last condition cuts off
    // a corner: at u = 128, v has to be at least 132.
    const bool is_skin = u >= 80 && u <= 128 && v >= 130 && v <= 180 && v > u + 3;
    return is_skin ? static_cast<int>(255.0 * std::exp(-distance / 150.0)) : 0;
}

// Catches a table that ends too early, and slips at the ends of a row or of a batch.
TEST(ColourMaps, AgreeWithTheFormulas) {
    for (const int width : {1, 2, 33, 150}) {
        const int height = 41;
        Picture smooth{RandomImage(width, height, 1), RandomImageIn(width, height, 70, 140, 2),
                       RandomImageIn(width, height, 120, 190, 3)};
        const Image sharp = RandomImageIn(width, height, 0, 70, 4);
        for (const ColourModel model : {kInitialHairModel, kInitialSkinModel, ColourModel{255, 30, 220}}) {
            Image hair(width, height, 1);
            Image skin(width, height, 2);
            hair_prob(smooth.planes(), sharp, model, hair, kFace);
            skin_prob(smooth.planes(), model, skin, kFace);
            for (int i = 0; i < width * height; ++i) {
                ASSERT_EQ(hair.view().data[i], PlainHair(smooth, sharp, model, i % width, i / width)) << i;
                ASSERT_EQ(skin.view().data[i], PlainSkin(smooth, model, i % width, i / width)) << i;
            }
        }
    }
}

Picture SkinOnHair(RoiRect skin) {
    Picture picture = FlatPicture(30, 30, 60, 128, 128);
    const auto paint = [&](Image& plane, uint8_t value) {
        FillRectangle(plane, skin.left, skin.top, skin.right - skin.left + 1, skin.bottom - skin.top + 1, value);
    };
    paint(picture.y, 128);
    paint(picture.u, 125);
    paint(picture.v, 140);
    return picture;
}

TEST(ColourMaps, ReportTheHairBandAndTheSideWithMoreSkin) {
    Image map(30, 30);
    Picture face = SkinOnHair(kFace);
    const test::TraceCapture trace;
    // Eight rows of hair, and one of skin at a distance of 264.
    EXPECT_EQ(hair_prob(face.planes(), Image(30, 30), kInitialHairModel, map, kFace), (8 * 255 + 18) / 9);
    EXPECT_EQ(skin_prob(face.planes(), kInitialSkinModel, map, kFace).hair_band_mean, 255 / 9);
    EXPECT_THAT(trace.lines, ElementsAre("[Hair Prob] 228\n", "[Skin Prob] 28\n"));

    // Each column beside the face adds 18 to that side's mean.
    const auto side = [&](int left, int right) {
        return skin_prob(SkinOnHair({12, 20, left, right}).planes(), kInitialSkinModel, map, kFace).side;
    };
    // One extra column, worth 18, does not decide the side; two, worth 36, do.
    EXPECT_EQ(side(9, 18), 0);
    EXPECT_EQ(side(8, 18), -1);
    EXPECT_EQ(side(10, 20), 1);
}

TEST(ColourMaps, SurviveMissingAndEmptyBoxes) {
    Picture face = SkinOnHair(kFace);
    for (const RoiRect roi : {RoiRect{}, RoiRect{12, 20, 18, 10}, RoiRect{-9, -5, 10, 18}, RoiRect{90, 99, 90, 99}}) {
        Image hair(30, 30, 1);
        Image skin(30, 30, 1);
        EXPECT_EQ(hair_prob(face.planes(), face.y, kInitialHairModel, hair, roi), 0);
        EXPECT_EQ(skin_prob(face.planes(), kInitialSkinModel, skin, roi).hair_band_mean, 0);
        // Only the all-zero box may blank both maps. They start at 1, so a cleared map can be told
        // from an untouched one.
        EXPECT_EQ(hair == Image(30, 30) && skin == hair, roi == RoiRect{});
    }
}

TEST(ColourModels, LearnOnlyFromTheirOwnForegroundPixels) {
    Picture face = SkinOnHair(kFace);
    Image foreground(30, 30, 200);
    // None of these may count as hair: too bright, not foreground, above the band.
    face.y.at(12, 6) = 161;
    face.y.at(13, 6) = 0;
    foreground.at(13, 6) = 199;
    face.y.at(12, 3) = 0;
    ColourModel hair{20, 100, 200};
    update_hair_mean(face.planes(), hair, foreground, kFace);
    // The model moves an eighth of the way to the hair colour 60, 128, 128: 20 + 40 / 8 = 25, 100
    // + 28 / 8 = 103.5, rounded to 104, and 200 - 72 / 8 = 191.
    EXPECT_EQ(hair, (ColourModel{25, 104, 191}));

    ColourModel skin{126, 124, 139};
    // A model off by 2, 1 and 1 returns false; one more step in V returns true.
    EXPECT_FALSE(update_skin_mean(face.planes(), skin, foreground, kFace));
    skin = {126, 124, 138};
    EXPECT_TRUE(update_skin_mean(face.planes(), skin, foreground, kFace));
    skin = {48, 45, 60};
    // An empty foreground teaches nothing, and the model must stay as it is for the next call to
    // give 48 + 80 / 8 = 58.
    EXPECT_FALSE(update_skin_mean(face.planes(), skin, Image(30, 30), kFace));
    update_skin_mean_2(face.planes(), skin, foreground, kFace);
    EXPECT_EQ(skin, (ColourModel{58, 55, 70}));
}

TEST(PointTests, CompareTheBandAboveTheFaceWithTheLowerFace) {
    const Image flat(30, 30);
    Picture face = SkinOnHair(kFace);
    const test::TraceCapture trace;
    // Above the face, 8 rows of 9 pixels give 72. The lower 90 fits 5 rows of 9 with each pixel
    // counted twice, and falls to 18 when the texture ends at row 16.
    EXPECT_EQ(texture_points_test(Image(30, 30, 8), flat, kFace), 0);
    EXPECT_EQ(texture_points_test(BoxMask(30, 30, {{0, 16, 0, 29}}), flat, kFace), 1);
    EXPECT_EQ(texture_points_test(flat, flat, {}), -1);
    EXPECT_EQ(texture_points_stub(face.y, flat, kFace), 0);
    EXPECT_EQ(skin_points_test(face.u, face.v, kFace), 1);
    EXPECT_THAT(trace.lines, ElementsAre("[TEXPTS] Upper : 72, Lower : 90\n", "[TEXPTS] Upper : 72, Lower : 18\n",
                                         "[TEXPTS] Upper : 0, Lower : 0\n", "[SKINPTS] Upper : 0, Lower : 90\n"));
}

TEST(WindowMaps, FillOnlyTheSearchWindow) {
    // Off the model by 10, 2 and 3.
    Picture picture = FlatPicture(30, 30, 138, 123, 143);
    const struct {
        decltype(&hair_prob_exp) routine;
        uint8_t value;
    } cases[] = {{hair_prob_linear, 210}, {hair_prob_exp, 162}, {skin_prob_linear, 225}, {skin_prob_exp, 200}};
    // The linear scores are 255 less a distance of 45 for hair and 30 for skin; the hair curve
    // gives 255 * exp(-0.45) = 162.
    for (const auto& c : cases) {
        Image map(30, 30, 1);
        c.routine(picture.planes(), kInitialSkinModel, map, kFace);
        // The map starts at 1, so the routine has to write 0 outside the window too.
        EXPECT_EQ(map, BoxMask(30, 30, {{4, 25, 5, 23}}, c.value));
    }

    Image mask(30, 30);
    lower_face_threshold(mask, Image(30, 30, 201), kFace);
    Image map(30, 30, 60);
    FillRectangle(map, 0, 0, 9, 30, 59);
    lower_face_threshold(mask, map, kFace);
    // A map value of 59 fails and 60 passes, which leaves out columns 5 to 8 of the window. The
    // rows start at the middle of the face, (12 + 20) / 2 = 16.
    EXPECT_EQ(mask, BoxMask(30, 30, {{16, 25, 9, 23}}));
}

}  // namespace
}  // namespace cvdmft::blur::head_test
