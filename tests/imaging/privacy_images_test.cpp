/*
 * Fetches the built-in privacy JPEGs by frame size and checks that each has a valid header,
 * carries the expected restart interval and decodes to YUY2 at its own size.
 */
#include "imaging/privacy_images.h"

#include <gtest/gtest.h>

#include "imaging/convert.h"
#include "imaging/jpeg_markers.h"

namespace cvdmft::test {
namespace {

// An interval of 0 stands for a size that must have no image.
void ExpectImage(const std::optional<PrivacyImage>& image, FrameSize size, int restartInterval) {
    SCOPED_TRACE(testing::Message() << size.width << 'x' << size.height);
    ASSERT_EQ(image.has_value(), restartInterval != 0);
    if (image) {
        EXPECT_TRUE(CheckJpegHeader(image->jpeg));
        EXPECT_EQ(FindJpegRestartInterval(image->jpeg).interval, restartInterval);
        std::vector<uint8_t> yuy2(size.Yuy2Length());
        EXPECT_TRUE(MJPGToYUY2(image->jpeg, size, yuy2));
    }
}

// Catches an image that outgrows the room it is encoded into, which would leave its size without one.
TEST(PrivacyImages, EachSetHasItsSizesAndRestartIntervals) {
    // The intervals equal the width divided by 16, rounded up: 1280 gives 80, and 424 gives 26.5
    // and so 27. The first set has 40 at each size.
    const std::pair<FrameSize, int> secondSet[] = {
        {{1920, 1080}, 0}, {{1280, 720}, 80}, {{960, 540}, 60}, {{848, 480}, 53}, {{640, 480}, 40},
        {{640, 360}, 40},  {{424, 240}, 27},  {{352, 288}, 22}, {{320, 240}, 20}, {{320, 180}, 20},
    };
    for (const auto& [size, interval] : secondSet) {
        ExpectImage(GetPrivacyJpeg(size), size, 40);
        ExpectImage(GetPrivacyJpeg2(size), size, interval);
    }
    EXPECT_FALSE(GetPrivacyJpeg({800, 600}));
}

}  // namespace
}  // namespace cvdmft::test
