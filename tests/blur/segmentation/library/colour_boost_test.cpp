/*
 * Raises mask values where the chroma is close to a given colour, inside a box, a circle or near
 * existing foreground, and checks the limits of each.
 */
#include "blur/segmentation/library/colour_boost.h"

#include <gmock/gmock.h>

#include "support/planes.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(ColourBoost, TheToleranceIsStrictAndTheSumSaturates) {
    Image mask = ImageOf({{0, 0, 250, 0, 0}});
    const Image u = ImageOf({{97, 98, 102, 100, 100}});
    const Image v = ImageOf({{50, 50, 50, 53, 50}});
    // A top of -1 means no box; if this call had any effect, column 1 would end at 20 instead of
    // 10.
    boost_colour_in_box(mask, u, v, {100, 50, 3}, 10, {-1, 0, 0, 3});
    boost_colour_in_box(mask, u, v, {100, 50, 3}, 10, {0, 0, 0, 3});
    EXPECT_EQ(mask, ImageOf({{0, 10, 255, 0, 0}}));
}

TEST(ColourBoost, TheCircleLeavesOutItsRim) {
    Image mask(5, 3);
    boost_colour_in_circle(mask, Image(5, 3, 10), Image(5, 3, 20), {9, 11, 19, 21}, 255, {0, 2, 0, 4});
    EXPECT_EQ(mask, MaskOf({".###.", ".###.", ".###."}));
}

// Catches a boost that feeds on itself and creeps along the row.
TEST(ColourBoost, OnlyTheOldForegroundCounts) {
    Scratch scratch;
    Image mask = ImageOf({{251, 0, 0, 0, 0, 0, 250}});
    const Image chroma(7, 1, 10);
    boost_colour_near_fg(mask, chroma, chroma, {10, 10, 1}, 255, {0, 0, 0, 6}, scratch);
    // The 251 counts as foreground and reaches three columns, while the 250 does not count and
    // stays.
    EXPECT_EQ(mask, ImageOf({{255, 255, 255, 255, 0, 0, 250}}));
}

}  // namespace
}  // namespace cvdmft::blur
