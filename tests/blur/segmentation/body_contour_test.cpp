/*
 * Checks the head contour search against a slow version on 80 random scenes. In each row from just
 * above the bottom of the head downwards, the slow version looks for a limit on both sides of the
 * head's centre. Between the two limits it raises the output to `ir` less the scaled `rgb`.
 */
#include "blur/segmentation/body_contour.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

void PlainContour(const Image& ir, const Image& rgb, const Image& gate, Plane out, int threshold, int gain,
                  RoiRect head) {
    const int width = head.right - head.left, centre = (head.left + head.right + 1) / 2;
    const int x0 = std::max(head.left - 3 * width, 0), x1 = std::min(head.right + 3 * width, out.width - 1);
    for (int y = std::max(head.bottom - width / 4, 0); y < out.height; ++y) {
        const auto difference = [&](int x) { return std::max(ir.at(x, y) - rgb.at(x, y) * gain / 256, 0); };
        const auto is_limit = [&](int x) {
            int sum = 0;
            for (int i = std::min(x, centre) + 1; i <= std::max(x, centre); ++i) {
                sum += difference(i);
            }
            // The mean difference between x and the centre must reach threshold - 10. The loops
            // below compare x with the centre before they call this, so the divisor is never 0.
            return gate.at(x, y) >= 20 && sum / std::abs(x - centre) >= threshold - 10;
        };
        int left = x0, right = x1;
        // Walks inwards and so stops at the outermost limit; arriving at the centre means this
        // side has none.
        while (left < centre && !is_limit(left)) {
            ++left;
        }
        while (right > centre && !is_limit(right)) {
            --right;
        }
        // A row changes only if both sides have a limit. The span is widened by 5 pixels each way,
        // and no pixel is lowered.
        for (int x = std::max(left - 5, 0); left < centre && right > centre && x <= std::min(right + 5, out.width - 1);
             ++x) {
            out.at(x, y) = std::max<int>(out.at(x, y), difference(x));
        }
    }
}

TEST(BodyContour, MatchesThePlainSearch) {
    Scratch scratch;
    int raised = 0;
    for (unsigned seed = 0; seed < 80; ++seed) {
        HeadScene scene(seed);
        const Image ir = scene.Patches(0, 200), rgb = scene.Patches(0, 255), gate = scene.Patches(0, 35),
                    before = scene.Patches(0, 90);
        const RoiRect head = scene.Box();
        const int threshold = scene.Between(0, 110), gain = scene.Between(0, 100);
        Image difference = before, expected = before;
        PlainContour(ir, rgb, gate, expected, threshold, gain, head);
        find_head_contour(ir, rgb, gate, difference, threshold, gain, head, scratch);
        ASSERT_EQ(difference, expected) << seed;
        raised += difference != before;
    }
    // More than half of the scenes must change the plane, or two searches that find nothing would
    // pass.
    EXPECT_GT(raised, 40);
}

}  // namespace
}  // namespace cvdmft::blur
