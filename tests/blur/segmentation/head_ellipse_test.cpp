#include <cmath>

#include "blur/segmentation/head_ellipse.h"
#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/boxed_ellipse_trims.h"
#include "blur/segmentation/mask_moments.h"

namespace cvdmft::blur::head_test {
namespace {

// Catches a slip in the shortcuts from the raw moments to the central ones.
TEST(MaskMoments, AgreeWithTheirDefinition) {
    const Image mask = BoxMask(40, 30, {{2, 20, 3, 9}, {15, 27, 14, 38}}, 7);
    const auto sum = [&](int p, int q, double origin_x = 0, double origin_y = 0) {
        double total = 0;
        for (int i = 0; i < 40 * 30; ++i) {
            total += mask.view().data[i] != 0 ? std::pow(i % 40 - origin_x, p) * std::pow(i / 40 - origin_y, q) : 0;
        }
        return total;
    };
    const MaskMoments m = mask_moments(mask);
    const struct {
        int p, q;
        double raw, central, normalised;
    } cases[] = {{2, 0, m.m20, m.mu20, m.nu20}, {1, 1, m.m11, m.mu11, m.nu11}, {0, 2, m.m02, m.mu02, m.nu02},
                 {3, 0, m.m30, m.mu30, m.nu30}, {2, 1, m.m21, m.mu21, m.nu21}, {1, 2, m.m12, m.mu12, m.nu12},
                 {0, 3, m.m03, m.mu03, m.nu03}};
    for (const auto& c : cases) {
        const double central = sum(c.p, c.q, sum(1, 0) / sum(0, 0), sum(0, 1) / sum(0, 0));
        EXPECT_EQ(c.raw, sum(c.p, c.q));
        EXPECT_NEAR(c.central, central, 1e-5);
        EXPECT_NEAR(c.normalised, central / std::pow(sum(0, 0), 1 + (c.p + c.q) / 2.0), 1e-9);
    }
}

TEST(MaskMoments, GiveTheEllipseOfARectangle) {
    EXPECT_FALSE(mask_ellipse_fit(Image(5, 5)));
    // A run of n pixels has the variance (n * n - 1) / 12.
    const MaskEllipse ellipse = mask_ellipse_fit(BoxMask(20, 12, {{2, 6, 3, 15}})).value();
    EXPECT_EQ(std::pair(ellipse.centre_x, ellipse.centre_y), std::pair(9, 4));
    EXPECT_EQ(std::tuple(ellipse.minor.eigenvalue, ellipse.minor.x, ellipse.minor.y), std::tuple(2, 0, 1));
    EXPECT_EQ(std::tuple(ellipse.major.eigenvalue, ellipse.major.x, ellipse.major.y), std::tuple(14, 1, 0));
}

// Half axes of 10 and 10 around row 20.
constexpr MaskBox kBox{10, 30, 40, 60};

TEST(HeadEllipse, CutsShouldersToTheEdgeItHasFollowed) {
    // The neck narrows by 2, which the bounds follow, and then by 3, which they do not.
    Image mask = BoxMask(101, 50, {{5, 22, 40, 60}, {23, 24, 42, 58}, {25, 26, 45, 55}, {27, 49, 10, 90}});
    head_ellipse_mask(mask, kBox, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(mask, BoxMask(101, 50, {{5, 22, 40, 60}, {23, 24, 42, 58}, {25, 26, 45, 55}, {27, 49, 42, 58}}));
}

TEST(HeadEllipse, CutsALumpUpwardsOnlyFromACutCentreRow) {
    // The centroid, in row 15, lies above the centre of the box. Row 8 sticks out by no more than 10.
    Image mask = BoxMask(101, 50, {{4, 26, 29, 71}});
    mask.at(29, 8) = mask.at(71, 8) = mask.at(29, 22) = mask.at(71, 22) = 0;
    Image waisted = mask;
    head_ellipse_mask(mask, kBox, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(mask, BoxMask(101, 50, {{4, 7, 29, 71}, {8, 8, 30, 70}, {9, 26, 40, 60}}));

    FillRectangle(waisted, 0, 15, 45, 1, 0);
    FillRectangle(waisted, 56, 15, 45, 1, 0);
    head_ellipse_mask(waisted, kBox, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(Extent(waisted, 14), std::pair(29, 71));
    EXPECT_EQ(Extent(waisted, 16), std::pair(40, 60));
}

TEST(HeadEllipse, LeavesAloneWhatItCannotTrim) {
    const Image wide = BoxMask(101, 50, {{0, 24, 5, 95}, {26, 49, 5, 95}, {25, 25, 0, 0}});
    Image mask = wide;
    head_ellipse_mask(mask, {}, 3.0f, 1.0f, 1.0f);
    head_ellipse_mask_boxed(mask, {}, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(mask, wide);

    // A row with nothing but column 0 ends the pass.
    head_ellipse_mask_boxed(mask, kBox, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(Extent(mask, 19), std::pair(5, 95));
    EXPECT_EQ(Extent(mask, 24), std::pair(40, 60));
    EXPECT_EQ(Extent(mask, 26), std::pair(5, 95));

    // A box without height must not divide by it.
    mask = Image(9, 3, 255);
    head_ellipse_mask(mask, {1, 1, 2, 6}, 3.0f, 1.0f, 1.0f);
    EXPECT_EQ(mask, MaskOf({"#########", "..#####..", "..#####.."}));
}

TEST(HeadEllipse, TurnedSparesOneSide) {
    // The widened ellipse reaches 13 or more from the centre down to row 25, and about 10 in row 28.
    for (const int direction : {-1, 1}) {
        Image mask = BoxMask(101, 50, {{0, 49, 37, 63}});
        head_ellipse_mask_turned(mask, kBox, direction, 3.0f, 1.0f, 1.0f);
        EXPECT_EQ(Extent(mask, 25), direction < 0 ? std::pair(37, 60) : std::pair(40, 63));
        EXPECT_EQ(Extent(mask, 28), std::pair(40, 60));
    }
}

TEST(HeadEllipse, BlendTrimCutsBetweenEllipseAndBox) {
    Image mask = BoxMask(101, 50, {{0, 49, 5, 95}});
    head_ellipse_blend_trim(mask, kBox, 0.5f);
    EXPECT_EQ(Extent(mask, 19), std::pair(5, 95));
    EXPECT_EQ(Extent(mask, 20), std::pair(40, 60));
    // The ellipse has the columns 42..57 in row 33, and only column 50 in row 40.
    EXPECT_EQ(Extent(mask, 33), std::pair(41, 58));
    EXPECT_EQ(Extent(mask, 40), std::pair(45, 55));
}

}  // namespace
}  // namespace cvdmft::blur::head_test
