/*
 * Checks the two mask updates against a plain version of the same rules on 120 random scenes.
 * PlainClasses turns the skin and hair planes into four classes and lets the strongest one spread;
 * PlainUpdate looks for a left and a right edge in each row around the box, rejects unlikely rows
 * and writes the rest into the mask. The masks start at 77, so a pixel that should have been left
 * alone shows up too.
 */
#include "blur/segmentation/mask_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "blur/segmentation/head_scene.h"

namespace cvdmft::blur {
namespace {

using namespace test;

Image PlainClasses(const Image& skin, const Image& hair, bool prev) {
    Image classes = skin;
    const Plane plane = classes;
    for (size_t i = 0; i < plane.size(); ++i) {
        const int c = std::max(skin.samples()[i], hair.samples()[i]);
        // The stronger of the two planes decides. A value of 140 is class 160 by the normal limits
        // but already 255 by the lower ones of the prev variant.
        plane[i] = c >= (prev ? 135 : 160) ? 255 : c > (prev ? 120 : 128) ? 160 : c > (prev ? 36 : 40) ? 128 : 0;
    }
    for (int step = 0; step < 3; ++step) {
        // Reading from a copy limits the spread of class 255 to one pixel per step, three in all,
        // and only into pixels whose class is not 0.
        const Image before = classes;
        for (int i = 0; i < static_cast<int>(plane.size()) * 9; ++i) {
            // The index counts nine neighbours for each pixel: i / 9 is the pixel, and the
            // remainder gives offsets of -1 to 1 in x and y.
            const int x = i / 9 % plane.width, y = i / 9 / plane.width, nx = x + i % 3 - 1, ny = y + i % 9 / 3 - 1;
            if (before.at(x, y) != 0 && plane.contains(nx, ny) && before.at(nx, ny) == 255) {
                plane.at(x, y) = 255;
            }
        }
    }
    return classes;
}

void PlainUpdate(Plane mask, const Image& classes, RoiRect roi, int side, bool prev) {
    // For a box from 10 to 26, w is 16, the margin m is 10 and the centre is 18. The window gets
    // another w on the side that the head is turned to by the sign of side.
    const int w = roi.right - roi.left, m = 5 * w / 8, centre = (roi.left + roi.right + 1) / 2;
    const int x0 = std::max(0, roi.left - m - (side < 0 ? w : 0)),
              x1 = std::min(roi.right + m + (side > 0 ? w : 0), mask.width - 1);
    const int y0 = std::max(0, roi.top - w), y1 = std::min(roi.bottom + m, mask.height - 1);
    std::vector<int> left(mask.height, -1), right(mask.height, -1);
    int sum = 0, rows = 0;
    for (int y = y0; y <= y1; ++y) {
        // The scan runs outwards and later hits replace earlier ones, so the outermost edge wins
        // that is reached before the third pixel of class 0. It stops short of x0, which keeps x -
        // 1 inside the window.
        for (int x = centre - 1, zeros = 0; x > x0; --x) {
            zeros += classes.at(x, y) == 0;
            left[y] = classes.at(x, y) == 255 && classes.at(x - 1, y) != 255 && zeros < 3 ? x : left[y];
        }
        for (int x = centre + 1, zeros = 0; x < x1; ++x) {
            zeros += classes.at(x, y) == 0;
            right[y] = classes.at(x, y) == 255 && classes.at(x + 1, y) != 255 && zeros < 3 ? x : right[y];
        }
        if (left[y] < 0 || right[y] < 0) {
            // An edge on one side only counts as none.
            left[y] = right[y] = -1;
        } else if (y <= roi.bottom) {
            sum += right[y] - left[y];
            ++rows;
        }
    }
    // Only rows down to the bottom of the box enter the mean; without any it is 0.
    const int mean = sum / std::max(rows, 1);
    for (int y = y0, last = -1; y <= y1 && roi.right > 0; ++y) {
        if (left[y] >= 0) {
            // With a mean of 40, rows wider than 50 are rejected, and without prev also those
            // narrower than 16. So are rows whose two edges together moved by w / 4 or more since
            // the last accepted row. A rejected row leaves the mask as it is and does not become
            // the new reference.
            if (right[y] - left[y] > 5 * mean / 4 || (!prev && right[y] - left[y] < 2 * mean / 5) ||
                (last >= 0 && std::abs(left[y] - left[last]) + std::abs(right[y] - right[last]) >= w / 4)) {
                continue;
            }
            last = y;
        }
        for (int x = x0; x <= x1; ++x) {
            // A row without edges has -1 for both, so all of it counts as outside and its weak
            // pixels are cleared.
            const bool inside = x >= left[y] && x <= right[y];
            // Class 128 follows the edges either way; class 0 inside and the stronger classes
            // outside leave the mask alone.
            if (inside ? classes.at(x, y) >= 128 : classes.at(x, y) <= 128) {
                mask.at(x, y) = inside ? 255 : 0;
            }
        }
    }
}

// Catches a slip in a class limit, the window, the edge scans or the tests that reject a row.
TEST(MaskUpdate, MatchesThePlainRules) {
    Scratch scratch;
    int filled = 0;
    for (unsigned seed = 0; seed < 120; ++seed) {
        HeadScene scene(seed);
        const Image skin = scene.Patches(0, 220), hair = scene.Patches(0, 140);
        const RoiRect roi = scene.Box();
        const int side = scene.Between(-1, 1);
        const bool prev = seed % 2 != 0;
        Image mask(scene.width, scene.height, 77), expected = mask;
        PlainUpdate(expected, PlainClasses(skin, hair, prev), roi, side, prev);
        (prev ? fg_mask_update_prev : fg_mask_update)(mask, skin, hair, roi, side, scratch);
        ASSERT_EQ(mask, expected) << seed;
        filled += CountOf(mask, 255) > 0;
    }
    // Two masks that were both left unfilled would agree as well, so enough scenes must really
    // fill something.
    EXPECT_GT(filled, 40);
}

}  // namespace
}  // namespace cvdmft::blur
