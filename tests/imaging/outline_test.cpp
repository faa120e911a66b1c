/*
 * Draws a box into a small YUY2 frame and compares the luma bytes, printed as one string with a
 * space between rows, with a picture of the expected outline. The chroma bytes are not compared.
 */
#include "imaging/outline.h"

#include <gtest/gtest.h>

#include <string>

namespace cvdmft::test {
namespace {

// An 8x6 frame, row by row. Its memory is exact, so the sanitizer sees a stray write.
std::string Outlined(FaceBox box) {
    std::vector<uint8_t> frame(8 * 6 * 2, '.');
    DrawOutline(frame, {8, 6}, box, {'#', 'u', 'v'});
    std::string rows;
    for (size_t pixel = 0; pixel < 8 * 6; ++pixel) {
        rows += pixel > 0 && pixel % 8 == 0 ? " " : "";
        // Luma lies on the even bytes, so pixel 9 is read from byte 18.
        rows += static_cast<char>(frame[pixel * 2]);
    }
    return rows;
}

TEST(Outline, StaysInsideTheFrameWhateverTheBox) {
    const std::string untouched = Outlined({});
    EXPECT_EQ(untouched.find('#'), std::string::npos);
    EXPECT_EQ(Outlined({1, 0, 7, 6}), "######## ######## ##....## ##....## ######## .#####..");
    EXPECT_EQ(Outlined({-5, -5, 4, 4}), "..##.... ..##.... ####.... ###..... ........ ........");
    EXPECT_EQ(Outlined({4, 0, 8, 1}), "....###. ....###. ........ ........ ........ ........");
    EXPECT_EQ(Outlined({4, 5, 8, 6}), "........ ........ ........ ........ ....###. ....###.");
    // The first two pass the frame's width of 8 or height of 6 by one, which rejects the whole
    // box, whereas the negative corner above is clipped.
    for (const FaceBox outside : {FaceBox{0, 0, 9, 6}, {0, 0, 8, 7}, {20, 20, 4, 4}}) {
        EXPECT_EQ(Outlined(outside), untouched);
    }
}

}  // namespace
}  // namespace cvdmft::test
