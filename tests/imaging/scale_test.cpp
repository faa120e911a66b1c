#include "imaging/scale.h"

#include <gmock/gmock.h>
#include <hwy/targets.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/instruction_sets.h"
#include "support/planes.h"

namespace cvdmft::test {
namespace {

// `count` samples `spacing` bytes apart in `row`, read at `position` between them: each weight is rounded to 256ths
// and the blend to the nearest level, and beyond the ends the end samples repeat.
int PlainSample(const uint8_t* row, int count, int spacing, double position) {
    position = std::clamp(position, 0.0, count - 1.0);
    const int index = static_cast<int>(position);
    const int weight = static_cast<int>(std::lround((position - index) * 256));
    const int first = row[index * spacing];
    const int second = index + 1 < count ? row[(index + 1) * spacing] : first;
    return (first * (256 - weight) + second * weight + 128) >> 8;
}

// Each row of `source` on its own, at the width of `target`. Chroma lies on the first pixel of its pair.
Image PlainlyWidened(const Image& source, int targetPixels, double factor) {
    const int pixels = source.view().width / 2;
    Image target(targetPixels * 2, source.view().height);
    for (int y = 0; y < source.view().height; ++y) {
        const uint8_t* row = source.view().row(y);
        const auto position = [&](int x) { return (x + 0.5) / factor - 0.5; };
        for (int x = 0; x < targetPixels; ++x) {
            target.at(2 * x, y) = static_cast<uint8_t>(PlainSample(row, pixels, 2, position(x)));
            const int chroma = x % 2 == 0 ? 1 : 3;
            target.at(2 * x + 1, y) =
                static_cast<uint8_t>(PlainSample(row + chroma, pixels / 2, 4, position(x & ~1) / 2));
        }
    }
    return target;
}

// With the rows at their own height each target row is one source row, so only the taps across a row are at work.
// Catches a carry between the lanes of a packed blend, truncation in place of rounding, a chroma sample taken from the
// wrong pair, a read beyond a short row, a seam between bands, and a store beside the target, in every copy of the
// kernel that this processor runs, and in the plain loop, which takes whatever the windows leave.
TEST(Scale, RowsMatchThePlainTwoTapBlend) {
    std::vector<std::pair<int, int>> widths{{2, 2}, {2, 14}, {4, 2}, {6, 6}, {8, 30}, {30, 8}, {600, 2400}, {40, 40}};
    std::mt19937 random(3);
    const auto upTo = [&](int limit) { return 1 + static_cast<int>(random() % limit); };
    while (widths.size() < 60) {
        widths.emplace_back(2 * upTo(60), 2 * upTo(60));
    }
    for (const int64_t instructions : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(instructions));
        const OnlyInstructionSet only(instructions);
        for (const auto& [from, to] : widths) {
            const int height = upTo(3);
            const Image sources[] = {RandomImage(2 * from, height, random()), Image(2 * from, height, 0),
                                     Image(2 * from, height, 255)};
            // Magnified from the corner as well as stretched, so that the taps also run off the right end.
            for (const double factor : {static_cast<double>(to) / from, 1.0 + random() % 300 / 100.0}) {
                for (const Image& source : sources) {
                    SCOPED_TRACE(testing::Message()
                                 << from << " to " << to << " by " << factor << " from " << +source.at(0, 0));
                    GuardedPlane target(RandomImage(2 * to, height, 5));
                    ScaleYuy2(source, target, {factor, 1.0});
                    ASSERT_EQ(target.image(), PlainlyWidened(source, to, factor));
                    ASSERT_TRUE(target.guards_intact());
                }
            }
        }
    }
}

}  // namespace
}  // namespace cvdmft::test
