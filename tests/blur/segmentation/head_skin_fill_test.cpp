#include "blur/segmentation/head_skin_fill.h"

#include <gtest/gtest.h>

#include <limits>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// The disc has its centre at (20, 20) and a squared radius of 64, so a squared distance is a step of the ramp.
constexpr RoiRect kHead{12, 28, 12, 28};
constexpr RoiRect kFace{22, 30, 10, 30};
constexpr SkinRamp kRamp{16, 200, 40};

// Skin everywhere, and darker in the face box, so that only that matches the mean.
YuvImage Portrait() {
    YuvImage picture{Image(40, 40, 180), Image(40, 40, 128), Image(40, 40, 150)};
    FillRectangle(picture.y, 10, 22, 21, 9, 100);
    return picture;
}

TEST(HeadSkinFill, RampsFromTheCentreAndSetsTheHeadsOwnColour) {
    struct Case {
        int x, y, luma, u, v, before, after;
    };
    const Case cases[] = {
        {20, 16, 180, 128, 150, 0, 200},    // at the ramp's radius
        {14, 18, 180, 128, 150, 0, 120},    // 40/64 of the way out
        {15, 14, 180, 128, 150, 0, 50},     // 61/64 of the way out
        {20, 12, 100, 128, 150, 0, 0},      // on the rim
        {14, 18, 180, 128, 150, 130, 130},  // never lowered
        {14, 18, 125, 130, 148, 0, 255},    // just the mean colour
        {14, 18, 126, 128, 150, 0, 120},    // too bright for it
        {14, 18, 100, 127, 150, 0, 120},    // across neutral from it
        {14, 18, 100, 132, 133, 0, 120},    // barely skin
        {14, 18, 100, 132, 132, 0, 0},
    };
    for (const Case& c : cases) {
        YuvImage picture = Portrait();
        picture.y.at(c.x, c.y) = c.luma;
        picture.u.at(c.x, c.y) = c.u;
        picture.v.at(c.x, c.y) = c.v;
        Image mask(40, 40, c.before);
        head_skin_fill(mask, picture, kHead, 64, kFace, kRamp);
        EXPECT_EQ(mask.at(c.x, c.y), c.after) << &c - cases;
    }
}

// Catches a value that wraps round a byte, and an overflow from the tuning file.
TEST(HeadSkinFill, DropsFaintValuesAndSaturatesLargeOnes) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const std::pair<SkinRamp, int> cases[] = {
        {{64, 39, 0}, 0}, {{64, 40, 0}, 40}, {{64, 300, 0}, 255}, {{-kMax, -kMax, kMax}, 255}};
    for (const auto& [ramp, expected] : cases) {
        Image mask(40, 40);
        head_skin_fill(mask, Portrait(), kHead, 64, kFace, ramp);
        EXPECT_EQ(mask.at(14, 18), expected) << ramp.high;
    }
}

}  // namespace
}  // namespace cvdmft::blur
