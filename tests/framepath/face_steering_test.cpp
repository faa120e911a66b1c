/*
 * Checks by a table how CompareRectRegion judges the latest face box against the current one. The
 * overlap counts against both areas: at 80 percent or more of each the region is held, below that
 * it has moved. Most rows sit on either side of a limit.
 */
#include "framepath/face_steering.h"

#include <gtest/gtest.h>

namespace cvdmft::test {
namespace {

TEST(CompareRectRegionTest, HoldsOnlyARegionThatCoversMostOfBoth) {
    constexpr FaceBox kCurrent{100, 100, 200, 200};
    // An empty latest box changes nothing, while an empty current box lets the first face count as
    // Moved. In the last row 16000 * 16000 * 100 is 25.6 billion, past 32 bits.
    const struct {
        const char* what;
        FaceBox current;
        FaceBox latest;
        FaceMotion expected;
    } cases[] = {
        {"no face", kCurrent, {}, FaceMotion::None},
        {"a point", {}, {5, 5, 5, 5}, FaceMotion::None},
        {"a line", kCurrent, {150, 100, 150, 200}, FaceMotion::None},
        {"equal", kCurrent, kCurrent, FaceMotion::None},
        {"the first face", {}, kCurrent, FaceMotion::Moved},
        {"80 percent of the current", kCurrent, {100, 100, 200, 180}, FaceMotion::Held},
        {"79 percent of the current", kCurrent, {100, 100, 200, 179}, FaceMotion::Moved},
        {"80 percent of the latest", kCurrent, {100, 100, 225, 200}, FaceMotion::Held},
        {"79 percent of the latest", kCurrent, {100, 100, 226, 200}, FaceMotion::Moved},
        {"apart in both directions", kCurrent, {300, 300, 400, 400}, FaceMotion::Moved},
        {"a hundred times the area needs 64 bits", {0, 0, 16000, 16000}, {1, 0, 16000, 16000}, FaceMotion::Held},
    };
    for (const auto& [what, current, latest, expected] : cases) {
        EXPECT_EQ(CompareRectRegion(current, latest), expected) << what;
    }
}

}  // namespace
}  // namespace cvdmft::test
