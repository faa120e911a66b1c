/*
 * Checks on small planes how the head around a face box becomes one filled span a row, when a span
 * is refused, and which gaps are bridged. The fixture starts with empty planes; a test sets a few
 * pixels, runs a routine and compares the planes or the returned bool.
 */
#include "blur/imaging/head_region.h"

#include <gtest/gtest.h>

#include "blur/imaging/library/row_spans.h"
#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

// The head of this face spans the columns 28..72, from row 10 down; its middle row is 40.
constexpr RoiRect kFace{.top = 30, .bottom = 50, .left = 40, .right = 60};

class HeadRows : public testing::Test {
protected:
    Image mask{100, 70};
    Image source = mask;
    Image expected = mask;
};

TEST_F(HeadRows, JoinsTheSourceAndLeavesOneSpanARow) {
    mask.at(5, 9) = expected.at(5, 9) = 255;
    // Columns 27 and 73 lie one step outside the head, so these pixels are dropped, while the one
    // in row 9, above the head, stays.
    mask.at(27, 10) = mask.at(73, 10) = source.at(27, 11) = 255;
    source.at(50, 12) = 254;
    mask.at(28, 69) = source.at(72, 69) = 255;
    FillRectangle(expected, 28, 69, 45, 1, 255);
    EXPECT_TRUE(face_box_mask(kFace, mask, source));
    EXPECT_EQ(mask, expected);
}

TEST_F(HeadRows, RefusesAWideSpanOnlyInTheUpperFace) {
    // In rows 30 to 40 a span from 28 to 69 is refused: its ends are 41 apart, more than twice the
    // 20 between the sides of the face. One column less is accepted.
    const struct {
        int row, last;
        bool head;
    } cases[] = {{29, 69, true}, {30, 69, false}, {40, 69, false}, {41, 69, true}, {35, 68, true}};
    for (const auto& c : cases) {
        mask = source;
        mask.at(28, c.row) = mask.at(c.last, c.row) = 255;
        EXPECT_EQ(face_box_mask(kFace, mask, source), c.head) << c.row;
    }
}

TEST_F(HeadRows, DistrustsTheSourceOfASmallFaceAndIgnoresNone) {
    source = Image(100, 70, 255);
    EXPECT_FALSE(face_box_mask({}, mask, source));
    face_box_span({200, 210, 40, 59}, mask, source);
    EXPECT_EQ(source, Image(100, 70, 255));
    // This face is one column narrower than kFace, and the source is now emptied instead of
    // joined.
    face_box_span({30, 50, 40, 59}, mask, source);
    EXPECT_EQ(source, expected);
    EXPECT_EQ(mask, expected);
}

// For the sanitizers.
TEST_F(HeadRows, StayOnThePlaneForAnyBox) {
    const YuvImage picture = YuvNoise({100, 70});
    // The boxes are empty, larger than the plane, inside out, right of the plane and below it.
    for (const RoiRect face : {RoiRect{}, {-50, 500, -50, 500}, {60, 10, 90, 10}, {0, 9, 300, 320}, {90, 99, 0, 2}}) {
        face_box_mask(face, mask = NoisyMask({100, 70}), source);
        head_row_extend(face, mask, source, picture.y);
        head_row_extend_colour(face, mask, source, picture.y, picture);
    }
}

TEST_F(HeadRows, ExtensionBridgesShortGapsOnly) {
    FillRectangle(mask, 42, 20, 17, 1, 200);
    mask.at(39, 20) = 200;  // behind a gap of 2, which is too long at this distance
    mask.at(62, 20) = 200;  // behind a gap of 3, two of it excused by the gate
    Image gate = source;
    gate.at(59, 20) = gate.at(60, 20) = 100;
    const Image before = expected = mask;
    head_row_extend(kFace, mask, source, gate);
    FillRectangle(expected, 42, 20, 21, 1, 255);
    EXPECT_EQ(mask, expected);

    YuvImage picture{source, source, source};
    picture.u.at(40, 20) = picture.u.at(41, 20) = 25;
    // The gate is blank now, yet the right gap, uniform in colour, still closes. The left gap with
    // its u of 25 stays open, and this routine clears the pixel behind it.
    head_row_extend_colour(kFace, mask = before, source, Image(100, 70), picture);
    expected.at(39, 20) = 0;
    EXPECT_EQ(mask, expected);
}

TEST(RowSpans, FillWithoutClearing) {
    Image destination = MaskOf({"#.....", "..#..."});
    // The span runs from the first to the last set pixel, so the hole at column 3 is filled; an
    // empty row changes nothing.
    fill_row_spans(MaskOf({"..#.#.", "......"}), destination);
    EXPECT_EQ(destination, MaskOf({"#.###.", "..#..."}));
}

}  // namespace
}  // namespace cvdmft::blur
