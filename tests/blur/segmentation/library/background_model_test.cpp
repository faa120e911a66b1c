/*
 * Checks how the background model learns and how frames are scored against it, with planes of a
 * few pixels. Colour and threshold planes are passed in and updated in place, and a threshold of 0
 * marks a pixel whose model has not started.
 */
#include "blur/segmentation/library/background_model.h"

#include <gmock/gmock.h>

#include "support/yuv_picture.h"

namespace cvdmft::blur {
namespace {

using namespace test;

TEST(BackgroundModel, OnlyPixelsWithinTheThresholdsAreLearnt) {
    YuvPicture colour(4, 1, {100, 100, 100});
    YuvPicture threshold(4, 1);
    Image changed(4, 1, 7);
    const YuvPicture frame = RowOf({{119, 107, 93}, {120, 100, 100}, {100, 108, 100}, {120, 104, 101}});
    // Pixel 0 is off by 19, 7 and 7, inside twice the starting thresholds 10, 4 and 4, so luma
    // becomes 109.5, rounded to 110, and its threshold 14.5, rounded to 15. A luma difference of
    // 20 is already too much.
    bg_model_update(frame, {colour, threshold}, changed, 0.5, 2.0);
    EXPECT_EQ(colour.y, ImageOf({{110, 100, 100, 100}}));
    EXPECT_EQ(colour.at(0, 0), (Yuv{110, 104, 97}));
    EXPECT_EQ(threshold.at(0, 0), (Yuv{15, 6, 6}));
    EXPECT_EQ(threshold.at(1, 0), (Yuv{10, 4, 4}));
    EXPECT_EQ(changed, MaskOf({"...#"}));
}

TEST(BackgroundModel, TheMaskedUpdateStartsFromTheFrameAndSkipsTheForeground) {
    YuvPicture colour(2, 1);
    YuvPicture threshold(2, 1);
    const Image foreground = ImageOf({{99, 100}});
    // The first call copies the frame even under the foreground; the second moves 50 halfway to 54
    // but skips the pixel at 100.
    bg_model_update_masked(YuvPicture(2, 1, {50, 60, 70}), {colour, threshold}, foreground, 0.5, 1.0);
    bg_model_update_masked(YuvPicture(2, 1, {54, 60, 70}), {colour, threshold}, foreground, 0.5, 1.0);
    EXPECT_EQ(colour.y, ImageOf({{52, 50}}));
    EXPECT_EQ(threshold.at(0, 0), (Yuv{10, 4, 4}));
}

TEST(BackgroundModel, DifferenceAndSimilarity) {
    YuvPicture colour(3, 1, {100, 100, 100});
    YuvPicture threshold(3, 1);
    const YuvPicture frame = RowOf({{109, 103, 97}, {110, 100, 92}, {0, 0, 255}});
    Image output(3, 1);
    bg_difference(frame, colour, output);
    bg_similarity(frame, {colour, threshold}, output);
    // The channel differences add up: 9 + 3 + 3 is 15, 10 + 0 + 8 is 18, and 355 saturates.
    EXPECT_EQ(output, ImageOf({{15, 18, 255}})) << "a model that has not started writes nothing";
    threshold = RowOf({{10, 4, 4}, {10, 4, 4}, {0, 0, 0}});
    bg_similarity(frame, {colour, threshold}, output);
    EXPECT_EQ(output, ImageOf({{255, 127, 0}}));
}

TEST(BackgroundModel, TheCodebookTakesTheNearerColourExceptOnSteps) {
    YuvPicture frame(2, 2, {100, 100, 100});
    frame.y.at(0, 0) = 60;
    for (const auto& [count, expected] : {std::pair{0, 0}, {1, 255 - 10 - 8 * 3}, {2, 255 - 4 * 6}, {3, 255}}) {
        Image output(2, 2, 7);
        codebook_similarity(frame, {{Yuv{110, 101, 102}, Yuv{101, 102, 103}}, count}, output);
        EXPECT_EQ(output.at(1, 0), expected) << count;
        EXPECT_EQ(output.at(1, 1), 0);
    }
}

}  // namespace
}  // namespace cvdmft::blur
