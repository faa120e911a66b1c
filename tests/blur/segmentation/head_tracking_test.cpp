/*
 * Holds the motion, skin, head box and template routines to small planes whose answers can be
 * worked out by hand, with many values set on both sides of a limit so that an off-by-one
 * comparison fails. Template matching gets a second check: PlainSearch recomputes the box and the
 * score plane value by value, and random images compare the two. The motion history and
 * TemplateRec carry state from call to call, so the order of the calls matters in those tests.
 */
#include <cstdlib>

#include "blur/segmentation/head_fixtures.h"
#include "blur/segmentation/library/motion_thresholds.h"
#include "blur/segmentation/library/template_searches.h"
#include "blur/segmentation/motion.h"
#include "blur/segmentation/roi_search.h"
#include "blur/segmentation/template_match.h"

namespace cvdmft::blur::head_test {
namespace {

// Catches motion against the zeros of a fresh engine, a history that is not kept, and > for >= in any channel.
TEST(MotionMask, StartsWithTheSecondFrameAndAtTheThreshold) {
    Picture history = FlatPicture(7, 1, 0, 0, 0);
    Picture first = FlatPicture(7, 1, 100, 100, 100);
    Picture second{ImageOf({{100, 124, 75, 100, 100, 100, 100}}), ImageOf({{100, 100, 100, 91, 110, 100, 100}}),
                   ImageOf({{100, 100, 100, 100, 100, 111, 88}})};
    Image mask(7, 1, 9);

    // The 100s must not show against the all-zero history, yet this call has to store them there,
    // because the next one compares with them. The mask starts at 9, so a pixel left unwritten
    // would fail.
    motion_mask(first.planes(), history.planes(), mask, {25, 10, 12});
    EXPECT_EQ(mask, MaskOf({"......."}));
    motion_mask(second.planes(), history.planes(), mask, {25, 10, 12});
    // Luma 124 is off by 24 and stays quiet, while 75 is off by 25 and counts. Likewise 9 fails
    // and 10 passes in the second plane, and 11 fails and 12 passes in the third.
    EXPECT_EQ(mask, MaskOf({"..#.#.#"}));
    motion_mask(second.planes(), history.planes(), mask, {25, 10, 12});
    EXPECT_EQ(mask, MaskOf({"......."}));
}

TEST(MotionPreprocess, ThresholdsEverythingButCountsOnlyAroundTheHead) {
    // One pixel sits just below the threshold of 40 and the rest exactly on it, so the count of 22
    // * 19 - 1 shows an inclusive limit. The cleared box of the first call must leave the plane
    // untouched, and the last call runs on the 0s and 255s that the second one wrote.
    Image plane(60, 60, 40);
    plane.at(25, 25) = 39;
    EXPECT_EQ(motion_preprocess(plane, plane, 40, {}), 0);
    EXPECT_EQ(plane.at(0, 0), 40);

    // Rows 12..33 and columns 15..33.
    EXPECT_EQ(motion_preprocess(plane, plane, 40, {20, 28, 20, 28}), 22 * 19 - 1);
    EXPECT_EQ(plane.at(0, 0), 255);
    EXPECT_EQ(plane.at(25, 25), 0);
    // In the corner: rows 0..13 and columns 46..59.
    EXPECT_EQ(motion_preprocess(plane, plane, 40, {0, 8, 51, 59}), 14 * 14);
}

TEST(MotionThresholds, MeanAndLocalInPlace) {
    Image plane = ImageOf({{9, 10, 15}});
    // The mean covers just the pixels that reach the threshold: (10 + 15) / 2 is cut to 12, where
    // all three would give 11. With 256 no pixel qualifies and the result is 0.
    EXPECT_EQ(threshold_mean(plane, plane, 10), 12);
    EXPECT_EQ(plane, MaskOf({".##"}));
    EXPECT_EQ(threshold_mean(plane, plane, 256), 0);

    Scratch scratch;
    Image spot(15, 15, 50);
    spot.at(7, 7) = 99;
    Image mask(15, 15);
    // The 7x7 mean at the spot is 51.
    threshold_local(spot, mask, 49, scratch);
    EXPECT_EQ(mask, Image(15, 15));
    threshold_local(spot, spot, 48, scratch);
    EXPECT_EQ(spot, BoxMask(15, 15, {{7, 7, 7, 7}}));
}

TEST(SkinColourMask, HasInclusiveLimits) {
    // Four pixels test the limits of u, 85 and 130, and the next four those of v, 130 and 180. The
    // last two lie inside both ranges, yet v must also lead u: 131 over 129 fails and 132 over 129
    // passes.
    Picture picture{Image(10, 1), ImageOf({{84, 85, 130, 131, 100, 100, 100, 100, 129, 129}}),
                    ImageOf({{150, 150, 150, 150, 129, 130, 180, 181, 131, 132}})};
    Image mask(10, 1, 7);
    skin_colour_mask(picture.planes(), mask);
    EXPECT_EQ(mask, MaskOf({".##..##..#"}));
}

TEST(RoiSearch, ChoosesAmongFacePreviousFaceAndItsOwnBox) {
    const RoiRect none;
    const RoiRect own{5, 25, 5, 25};
    const RoiRect previous{10, 30, 10, 30};
    // Each edge is 1 away from the previous face, which is too little to give up the head's own
    // box. In the next box the right edge is 2 away, and that face is taken.
    const RoiRect crept{11, 31, 11, 31};
    const RoiRect jumped{11, 31, 11, 32};
    const struct {
        RoiRect face, previous, before, after;
    } cases[] = {{none, none, none, none},  {none, previous, none, previous}, {none, previous, own, own},
                 {crept, none, own, crept}, {crept, previous, own, own},      {jumped, previous, own, jumped}};
    const Image all(60, 40, 255);
    for (const auto& c : cases) {
        RoiRect roi = c.before;
        roi_search(c.face, c.previous, roi, all, all);
        EXPECT_EQ(roi, c.after) << "case " << &c - cases;
    }
}

// The box has a half width of 10: it stays with 240 skin pixels and may move to where it finds 80.
TEST(RoiSearch, FollowsMovingSkinSideways) {
    const auto mask = [](std::initializer_list<RoiRect> boxes) { return BoxMask(100, 40, boxes); };
    const Image all(100, 40, 255);
    const struct {
        const char* what;
        Image skin;
        Image motion;
        // The width stays 20, and -1 stands for a cleared box. "just enough to move" offers 8 rows
        // of 10 skin columns, exactly 80, while "lost" has 9 columns and so 72.
        int left_after;
    } cases[] = {
        {"just enough to stay", mask({{10, 29, 49, 70}}), all, 40},
        {"right, by at most half", mask({{10, 28, 49, 75}}), all, 50},
        {"right, to the moving edge", mask({{10, 28, 49, 75}}), mask({{12, 12, 0, 63}}), 43},
        {"nothing moves", mask({{10, 28, 49, 75}}), mask({}), 40},
        {"the upper of equal rows", mask({{10, 29, 20, 45}}), mask({{12, 12, 36, 38}, {14, 14, 32, 34}}), 36},
        {"left when balanced", mask({{10, 13, 37, 49}, {10, 13, 51, 70}}), all, 37},
        {"just enough to move", mask({{10, 17, 36, 45}}), all, 36},
        {"lost", mask({{10, 17, 37, 45}}), all, -1},
    };
    for (const auto& c : cases) {
        RoiRect roi{10, 30, 40, 60};
        roi_search({}, {}, roi, c.motion, c.skin);
        EXPECT_EQ(roi, (c.left_after < 0 ? RoiRect{} : RoiRect{10, 30, c.left_after, c.left_after + 20})) << c.what;
    }
}

struct Search {
    MaskBox result;
    PlaneBuffer<uint32_t> scores;
};

Search PlainSearch(const TemplateRec& record, ConstTripletPlane image, int step, MaskBox window) {
    const int width = record.box.right - record.box.left;
    const int height = record.box.bottom - record.box.top;
    // A window whose left is 0 or less counts as no window, so the whole image is searched. A
    // negative top beside a positive left is kept and clamped in the loop.
    window = window.left > 0 ? window : MaskBox{0, image.height, 0, image.width};
    // This box at the origin remains the answer when no start fits.
    Search search{{0, height, 0, width}, {image.width, image.height}};
    uint32_t best = UINT32_MAX;
    // The end is exclusive, so the last place that would fit is not tried: a box 6 high in 20 rows
    // starts at 13 at the latest, not at 14.
    for (int y = std::max(window.top, 0); y < std::min(window.bottom, image.height - height); y += step) {
        for (int x = window.left; x < std::min(window.right, image.width - width); x += step) {
            uint32_t& score = search.scores.at(x, y);
            // Here i counts channel values: in a box 4 wide, i = 22 is pixel 7, hence column 3,
            // row 1, channel 1.
            for (int i = 0; i < width * height * 3; ++i) {
                const int column = i / 3 % width;
                const int row = i / 3 / width;
                score += std::abs(record.image.at(record.box.left + column, record.box.top + row)[i % 3] -
                                  image.at(x + column, y + row)[i % 3]);
            }
            if (score < best) {
                best = score;
                search.result = {y, y + height, x, x + width};
            }
        }
    }
    return search;
}

// The search runs column by column; ties must still go to the first candidate in row order.
TEST(TemplateMatch, AgreesWithAPlainSearch) {
    std::mt19937 random(1);
    const auto from = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    Scratch scratch;
    TemplateRec record;
    for (unsigned round = 0; round < 200; ++round) {
        const int width = from(12, 40);
        const int height = from(12, 24);
        // Even rounds draw from 0 and 1, which makes equal sums frequent and so exercises the tie
        // rule.
        const int highest = round % 2 == 0 ? 1 : 255;
        template_store(record, RandomTriplets(width, height, highest, round));
        record.box = {from(0, 5), from(5, 12), from(0, 5), from(5, 12)};
        const auto image = RandomTriplets(width, height, highest, round + 1000);
        // The window may be inverted or reach past the image on any side.
        const MaskBox window{from(-5, 10), from(5, 30), from(-5, 10), from(5, 45)};
        const int step = from(1, 5);

        const Search expected = PlainSearch(record, image, step, window);
        ASSERT_EQ(template_match(record, image, step, window, scratch), expected.result) << round;
        ASSERT_EQ(record.score_map, expected.scores) << round;
    }
}

TEST(TemplateMatch, RefusesWhatItCannotCompareAndHonoursTheMask) {
    Scratch scratch;
    TemplateRec record;
    const auto image = RandomTriplets(30, 20, 255, 1);
    record.box = {4, 10, 6, 14};
    EXPECT_FALSE(template_match_full(record, image, 2, scratch));

    template_store(record, image);
    // Top 4 and left 6 are multiples of the step 2, so the search lands on the stored place, where
    // the difference is 0.
    EXPECT_EQ(template_match_full(record, image, 2, scratch), record.box);
    EXPECT_FALSE(template_match_full(record, RandomTriplets(30, 21, 255, 1), 2, scratch));
    EXPECT_FALSE(template_match_masked(record, image, 2, {}, scratch));
    // The one masked pixel, column 8 of row 2, is the start that is found, and the box keeps the
    // template's height of 6 and width of 8.
    EXPECT_EQ(template_match_masked(record, image, 2, BoxMask(30, 20, {{2, 2, 8, 8}}), scratch),
              (MaskBox{2, 8, 8, 16}));

    record.box.right = 31;
    EXPECT_FALSE(template_match_full(record, image, 2, scratch));
    record.clear();
    EXPECT_TRUE(record.empty());
}

}  // namespace
}  // namespace cvdmft::blur::head_test
