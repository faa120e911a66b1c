#include "processors/face_framing.h"

#include <gmock/gmock.h>

namespace cvdmft {

void PrintTo(const FramingRect& rect, std::ostream* stream) {
    *stream << rect.left << ',' << rect.top << " to " << rect.right << ',' << rect.bottom;
}

namespace test {
namespace {

constexpr FrameSize kSize{1280, 720};
constexpr FramingRect kWhole{0, 0, 1279, 719};
constexpr FaceBox kFace{100, 100, 199, 199};
constexpr FramingRect kViewOfFace{0, 0, 599, 336};
constexpr FaceBox kOtherFace{600, 120, 699, 219};

TEST(FaceRegions, AFaceClaimsRoomAroundItWithinTheFrame) {
    EXPECT_EQ(FuseMultiFaces(kSize, std::array{kFace}), (FramingRect{24, 0, 274, 336}));
    EXPECT_EQ(FuseMultiFaces(kSize, std::array{kFace, kOtherFace}), (FramingRect{24, 0, 774, 356}));
    EXPECT_EQ(FuseMultiFaces(kSize, std::array{FaceBox{-20, 650, 79, 749}}), (FramingRect{0, 512, 154, 719}));
    EXPECT_EQ(FuseMultiFaces(kSize, {}), std::nullopt);
}

TEST(FaceRegions, ARegionGrowsToTheFramesShapeAndAwayFromItsEdges) {
    const std::pair<FramingRect, FramingRect> cases[] = {
        {{24, 0, 274, 336}, kViewOfFace},
        {{600, 100, 699, 436}, {350, 100, 948, 436}},
        {{1200, 100, 1279, 436}, {681, 100, 1279, 436}},
        {{100, 0, 740, 49}, {100, 0, 740, 360}},
        {{100, 300, 740, 400}, {100, 170, 740, 530}},
        {{100, 670, 740, 719}, {100, 360, 740, 719}},
    };
    for (const auto& [region, expected] : cases) {
        EXPECT_EQ(ReviseROIRegion(kSize, region), expected);
    }
}

TEST(FaceRegions, SimilarMeansThatEachCoversFourFifthsOfTheOther) {
    constexpr FramingRect kSquare{100, 100, 200, 200};
    EXPECT_EQ(CompareROIRegion(kSquare, {120, 100, 220, 200}), RegionChange::Similar);
    EXPECT_EQ(CompareROIRegion(kSquare, {121, 100, 221, 200}), RegionChange::Different);
    EXPECT_EQ(CompareROIRegion(kSquare, {100, 100, 226, 200}), RegionChange::Different);
    EXPECT_EQ(CompareROIRegion(kSquare, {100, 100, 179, 200}), RegionChange::Different);
    EXPECT_EQ(CompareROIRegion(kSquare, {300, 300, 400, 400}), RegionChange::Different);
    EXPECT_EQ(CompareROIRegion({}, kSquare), RegionChange::Different);
    EXPECT_EQ(CompareROIRegion(kSquare, {5, 5, 5, 5}), RegionChange::Invalid);
}

class FaceFramingTest : public testing::Test {
protected:
    // The view for the last of these frames.
    FramingRect Show(std::vector<FaceBox> faces, int frames = 1, uint32_t interval = 50) {
        FramingRect view;
        for (int frame = 0; frame < frames; ++frame) {
            view = m_framing.NextView(m_size, faces, m_now += interval).value_or(FramingRect::Whole(m_size));
        }
        return view;
    }

    FaceFraming m_framing;
    FrameSize m_size = kSize;
    uint32_t m_now = UINT32_MAX - 700;  // The clock wraps in the middle of most tests.
};

TEST_F(FaceFramingTest, ShowsEverythingUntilTheFirstFaceHoweverYoungTheClock) {
    m_now = 0;
    EXPECT_EQ(Show({}), kWhole);
    EXPECT_EQ(Show({}), kWhole);
}

// The faces are kept for 300 ms after the last was seen, and the view for 800 ms after that.
TEST_F(FaceFramingTest, GlidesThereInTenFramesAndBackInFive) {
    EXPECT_EQ(Show({kFace}), (FramingRect{0, 0, 1211, 681}));
    EXPECT_EQ(Show({kFace}, 8), (FramingRect{0, 0, 667, 375}));
    EXPECT_EQ(Show({kFace}), kViewOfFace);
    EXPECT_EQ(Show({{110, 100, 209, 199}}, 30), kViewOfFace) << "a small move";

    EXPECT_EQ(Show({}, 21), kViewOfFace);
    EXPECT_EQ(Show({}), (FramingRect{0, 0, 735, 412}));
    EXPECT_NE(Show({}, 3), kWhole);
    EXPECT_EQ(Show({}), kWhole);
}

TEST_F(FaceFramingTest, FollowsANewNumberOfFacesOnlyOnceItHasLasted) {
    Show({kFace}, 10);
    Show({kFace, kOtherFace}, 5);
    Show({kFace});
    EXPECT_EQ(Show({kFace, kOtherFace}, 6), kViewOfFace);
    EXPECT_NE(Show({kFace, kOtherFace}), kViewOfFace);
    EXPECT_EQ(Show({kFace, kOtherFace}, 9), (FramingRect{24, 0, 774, 422}));
}

// Catches a record that is forgotten as the view turns back. The glide back goes on for somebody who returns to the
// place it was made for, and only somebody elsewhere, or someone who comes after the view has settled, is framed.
TEST_F(FaceFramingTest, GlidesBackAllTheSameForSomebodyWhoReturnsToTheSamePlace) {
    Show({kFace}, 10);
    ASSERT_EQ(Show({}, 23), (FramingRect{0, 0, 871, 489}));
    EXPECT_EQ(Show({kFace}), (FramingRect{0, 0, 803, 450})) << "the rest of the way in steps of a tenth";
    EXPECT_EQ(Show({kFace}, 7), kWhole);
    EXPECT_EQ(Show({kFace}, 30), kWhole);
    EXPECT_NE(Show({kOtherFace}), kWhole);

    Show({}, 40);
    ASSERT_EQ(Show({}), kWhole);
    EXPECT_EQ(Show({kFace}, 10), kViewOfFace);
}

// A stall cuts a glide of ten steps short to one of five, when more than five are done.
TEST_F(FaceFramingTest, DoesNotOvershootAfterAStall) {
    Show({kFace}, 10);
    Show({{0, 500, 1279, 600}}, 3);
    ASSERT_EQ(Show({}, 3), (FramingRect{0, 0, 1007, 565}));
    EXPECT_EQ(Show({}, 1, 1000), kWhole);
}

TEST_F(FaceFramingTest, ANewSizeStartsFromTheWholeFrame) {
    Show({kFace}, 10);
    m_size = {640, 480};
    EXPECT_EQ(Show({}), (FramingRect{0, 0, 639, 479}));
}

}  // namespace
}  // namespace test
}  // namespace cvdmft
