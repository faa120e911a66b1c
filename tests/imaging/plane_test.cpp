#include "imaging/plane.h"

#include <gtest/gtest.h>

#include "support/planes.h"

namespace cvdmft {
namespace {

// Catches a type change that reallocates a work plane or leaves the old picture in it.
TEST(PlaneBuffer, ShrinksInPlaceAndTakesTheNewFill) {
    test::Image image = test::RandomImage(8, 8, 1);
    const uint8_t* before = image.view().data;

    image.Reset(3, 2, 9);

    EXPECT_EQ(image.view().data, before);
    EXPECT_EQ(image, test::ImageOf({{9, 9, 9}, {9, 9, 9}}));
}

}  // namespace
}  // namespace cvdmft
