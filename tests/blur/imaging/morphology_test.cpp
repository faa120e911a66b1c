/*
 * Compares the fast erosion, dilation and region growing with slow versions that follow the
 * definitions directly. The slow filters take each pixel from a window clipped to the image, and
 * the slow growth floods outwards from what three erosions leave. Both sides get copies of the
 * same input, because growing changes its planes in place. The variants are checked on short rows
 * worked out by hand.
 */
#include "blur/imaging/morphology.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <queue>

#include "blur/imaging/library/morphology_variants.h"
#include "blur/imaging/plain_filters.h"

namespace cvdmft::blur {
namespace {

using namespace test;

Image Eroded(const Image& image, int radius) {
    return Drawn(SizeOf(image), [&](int x, int y) { return std::ranges::min(Window(image, x, y, radius, radius)); });
}

// Takes the largest of the 3x3 neighbours that differ from the centre by at most `within`. With
// 20, a centre of 100 rises to 115 but ignores 130; with 255 this is a plain dilation. The centre
// itself always stays in the list, so the list is never empty.
Image Dilated(const Image& image, int within) {
    return Drawn(SizeOf(image), [&](int x, int y) {
        std::vector window = Window(image, x, y, 1, 1);
        std::erase_if(window, [&](int value) { return std::abs(value - image.at(x, y)) > within; });
        return std::ranges::max(window);
    });
}

// Catches a window that reaches from the end of one row into the next.
TEST(Morphology, MatchesDirectWindowScans) {
    Scratch scratch;
    for (const Size size : kAwkwardSizes) {
        const Image source = Noise(size);
        Image plane = source;
        erode3x3(plane, scratch);
        EXPECT_EQ(plane, Eroded(source, 1));
        dilate3x3(plane = source, scratch);
        EXPECT_EQ(plane, Dilated(source, 255));
        dilate3x3_near(plane = source, scratch);
        EXPECT_EQ(plane, Dilated(source, 20));
        for (const int radius : {0, 2, 7}) {
            window_filter(source, plane, radius, scratch);
            EXPECT_EQ(plane, Eroded(source, radius));
            dilate(plane = source, radius, scratch);
            // Radius r must equal r passes of the 3x3 dilation, and radius 0 must leave the source
            // as it is.
            Image stepwise = source;
            for (int step = 0; step < radius; ++step) {
                dilate3x3(stepwise, scratch);
            }
            EXPECT_EQ(plane, stepwise);
        }
    }
}

// Erodes both planes three times, then floods from the surviving mask pixels above 200 through
// 4-connected pixels that were above 200 before the erosion. A region with no survivor keeps its
// eroded values.
void GrowPixelByPixel(Image& mask, Image& depth) {
    const Image whole_mask = mask, whole_depth = depth;
    for (int round = 0; round < 3; ++round) {
        mask = Eroded(mask, 1);
        depth = Eroded(depth, 1);
    }
    const Size size = SizeOf(mask);
    Image visited(size.width, size.height);
    for (int seed = 0; seed < size.width * size.height; ++seed) {
        // Seeds are tried in row order and skipped once a flood has reached them, so the first one
        // sets the mask value for its region. The seed itself is marked here and keeps its eroded
        // mask and depth.
        if (mask.view()[seed] <= 200 || std::exchange(visited.view()[seed], 1)) {
            continue;
        }
        for (std::queue<int> queue({seed}); !queue.empty(); queue.pop()) {
            for (const auto& [dx, dy] : {std::pair(-1, 0), {1, 0}, {0, -1}, {0, 1}}) {
                const int x = queue.front() % size.width + dx, y = queue.front() / size.width + dy;
                // The bounds test has to come first, as the other two conditions read planes at
                // (x, y). Marking a pixel of 200 or less does no harm: erosion cannot raise it, so
                // it is never a seed.
                if (visited.view().contains(x, y) && !std::exchange(visited.at(x, y), 1) && whole_mask.at(x, y) > 200) {
                    mask.at(x, y) = whole_mask.view()[seed];
                    depth.at(x, y) = whole_depth.at(x, y);
                    queue.push(y * size.width + x);
                }
            }
        }
    }
}

// Ragged regions around solid cores: catches a run that is missed, joined diagonally or given the wrong seed.
TEST(GrowRegion, MatchesAFloodPixelByPixel) {
    constexpr Size kSize{61, 40};
    Scratch scratch;
    for (unsigned seed = 0; seed < 6; ++seed) {
        const Image noise = Noise(kSize, seed);
        Image mask = Drawn(kSize, [&](int x, int y) {
            // A 9x9 core away from the border is still 3x3 after three erosions, which leaves
            // seeds to grow from. The background of 200 is the highest value that does not count
            // as mask.
            const bool core = (x + 5 * seed) % 30 < 9 && y % 25 < 9;
            return core || noise.at(x, y) < 90 + 15 * seed ? 201 + noise.at(x, y) % 55 : 200;
        });
        Image depth = Noise(kSize, seed + 50);
        Image expected_mask = mask, expected_depth = depth;
        GrowPixelByPixel(expected_mask, expected_depth);
        grow_region(mask, depth, scratch);
        EXPECT_EQ(mask, expected_mask);
        EXPECT_EQ(depth, expected_depth);
    }
}

// One window of radius 3 stands for the three erosions, on planes smaller than it too. Catches a stack of runs too
// small for a region that fills a narrow plane.
TEST(GrowRegion, MatchesAFloodPixelByPixelOnSmallAndFlatPlanes) {
    Scratch scratch;
    for (const Size size : kAwkwardSizes) {
        const Image noise = Noise(size, 3);
        const Image masks[] = {
            Drawn(size, [&](int x, int y) { return noise.at(x, y) < 40 ? 200 : 201 + noise.at(x, y) % 55; }),
            Image(size.width, size.height, 0), Image(size.width, size.height, 255)};
        for (const Image& input : masks) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " from " << +input.at(0, 0));
            Image mask = input, depth = Noise(size, 4);
            Image expected_mask = mask, expected_depth = depth;
            GrowPixelByPixel(expected_mask, expected_depth);
            grow_region(mask, depth, scratch);
            EXPECT_EQ(mask, expected_mask);
            EXPECT_EQ(depth, expected_depth);
        }
    }
}

TEST(MorphologyVariants, OpenGateAndThin) {
    Scratch scratch;
    Image mask = ImageOf({{0, 255, 0, 255, 255, 255, 0, 9, 255}});
    Image plane = mask;
    // The single pixel in column 1 vanishes from both planes, while the run in columns 3 to 5
    // keeps its centre in `mask` and comes back whole in `plane`.
    mask_open(mask, plane, 1, scratch);
    EXPECT_EQ(mask, ImageOf({{0, 0, 0, 0, 255, 0, 0, 9, 255}}));
    EXPECT_EQ(plane, ImageOf({{0, 0, 0, 255, 255, 255, 0, 9, 255}}));

    // A mask of 99 lets the first pixel rise to 115, and a mask of 100 holds the last one at 100.
    dilate3x3_near_masked(plane = ImageOf({{100, 115, 100}}), ImageOf({{99, 0, 100}}), scratch);
    EXPECT_EQ(plane, ImageOf({{115, 115, 100}}));

    thin_ridges(plane = ImageOf({{0, 90, 80, 0}, {0, 90, 80, 0}, {0, 90, 80, 0}, {0, 90, 80, 0}}), scratch);
    EXPECT_EQ(Window(plane, 0, 1, 3, 0), (std::vector<uint8_t>{0, 90, 0, 0}));
    thin_ridges(plane = ImageOf({{90, 90, 90}, {80, 80, 80}}), scratch);
    EXPECT_EQ(plane, ImageOf({{90, 90, 90}, {0, 0, 0}}));
}

}  // namespace
}  // namespace cvdmft::blur
