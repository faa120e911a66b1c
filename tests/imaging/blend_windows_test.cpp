#include "imaging/blend_windows.h"

#include <gmock/gmock.h>
#include <hwy/targets.h>

#include <random>
#include <vector>

#include "support/instruction_sets.h"

namespace cvdmft::test {
namespace {

// Catches a swapped pair of samples, a weight taken for the other sample, truncation in place of rounding, a
// difference that does not wrap back, and a store beyond the windows' bytes, in every copy that this processor runs.
TEST(BlendWindows, GivesThePlainRoundedBlendOfEachPair) {
    constexpr int kRowBytes = 96;
    constexpr uint8_t kGuard = 0xA5;
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        const OnlyInstructionSet only(target);
        // Without a byte shuffle the whole row is left to the caller.
        const bool shuffles = target != HWY_SCALAR && target != HWY_EMU128;
        std::mt19937 random(7);
        const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
        for (int trial = 0; trial < 200; ++trial) {
            std::vector<uint8_t> row(kRowBytes);
            for (uint8_t& byte : row) {
                byte = static_cast<uint8_t>(random());
            }
            // The extremes of a weight, and neighbours of equal, rising and falling value, are where rounding shows.
            std::vector<BlendWindow> windows(1 + below(6));
            for (BlendWindow& window : windows) {
                window.start = static_cast<uint16_t>(below(kRowBytes - BlendWindow::kSourceBytes + 1));
                for (int i = 0; i < BlendWindow::kTargetBytes; ++i) {
                    window.samples[i][0] = static_cast<uint8_t>(below(BlendWindow::kSourceBytes));
                    window.samples[i][1] = static_cast<uint8_t>(below(BlendWindow::kSourceBytes));
                    const int weights[] = {0, 1, 128, 255, 256, below(257)};
                    window.weights[i] = static_cast<uint16_t>(weights[below(6)]);
                }
            }
            std::vector<uint8_t> out(windows.size() * BlendWindow::kTargetBytes + 16, kGuard);

            const size_t done = BlendWindows(row.data(), windows, out.data());

            ASSERT_EQ(done, shuffles ? windows.size() * BlendWindow::kTargetBytes : 0);
            for (size_t i = 0; i < done; ++i) {
                const BlendWindow& window = windows[i / BlendWindow::kTargetBytes];
                const int byte = static_cast<int>(i % BlendWindow::kTargetBytes);
                const int first = row[window.start + window.samples[byte][0]];
                const int second = row[window.start + window.samples[byte][1]];
                const int weight = window.weights[byte];
                EXPECT_EQ(out[i], (first * (256 - weight) + second * weight + 128) >> 8)
                    << "trial " << trial << ", byte " << i << ": " << first << " to " << second << " by " << weight;
            }
            for (size_t i = done; i < out.size(); ++i) {
                EXPECT_EQ(out[i], kGuard) << "trial " << trial << ", byte " << i;
            }
        }
    }
}

}  // namespace
}  // namespace cvdmft::test
