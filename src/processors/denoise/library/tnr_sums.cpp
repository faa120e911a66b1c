/*
 * Builds integral images from frames and planes, takes box sums from them, and offers a 7 x 7 luma
 * smoothing and two clamps. One template computes the integrals in a single pass, and its callers
 * differ only in the sample they hand it. Results go into views that the caller supplies, and
 * nothing is kept between calls.
 */
#include "processors/denoise/library/tnr_sums.h"

#include <algorithm>

namespace cvdmft::tnr {
namespace {

// Each entry is the running sum of its row plus the finished entry above it, so rows must go from
// top to bottom. The samples 1 2 / 3 4 give 1 3 / 4 10. The integral's size sets the range, so
// `sampleAt` must be valid for all of it.
template <typename SampleAt>
void Integrate(SumPlane integral, SampleAt sampleAt) {
    for (int y = 0; y < integral.height; ++y) {
        int32_t rowSum = 0;
        for (int x = 0; x < integral.width; ++x) {
            rowSum += sampleAt(x, y);
            integral.at(x, y) = rowSum + (y > 0 ? integral.at(x, y - 1) : 0);
        }
    }
}

// std::clamp does not allow an empty range.
template <typename Integer>
Integer ClampWithin(Integer value, Integer low, Integer high) {
    // The lower bound is applied last and so wins: 5 within [10, 3] becomes 3 and then 10.
    return std::max(low, std::min(value, high));
}

}  // namespace

int32_t ClampInt(int32_t value, int32_t low, int32_t high) {
    return ClampWithin(value, low, high);
}

int64_t ClampInt64(int64_t value, int64_t low, int64_t high) {
    return ClampWithin(value, low, high);
}

void BoxSumsOfDifference(ConstPlane a, ConstPlane b, SumPlane sums) {
    constexpr int kRadius = 5;
    PlaneBuffer<int32_t> integral(a.width, a.height);
    Integrate(integral, [=](int x, int y) { return a.at(x, y) - b.at(x, y); });
    // A position before the plane counts as an empty sum and one beyond it as the last entry,
    // which trims the box at the edges.
    const auto upTo = [&](int x, int y) {
        return x < 0 || y < 0 ? 0 : integral.at(std::min(x, a.width - 1), std::min(y, a.height - 1));
    };
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Rows y - 5 to y + 5 are the sum up to y + 5 less the sum up to y - 6; the next line
            // does the same with columns.
            const auto rowsUpTo = [&](int column) { return upTo(column, y + kRadius) - upTo(column, y - kRadius - 1); };
            sums.at(x, y) = rowsUpTo(x + kRadius) - rowsUpTo(x - kRadius - 1);
        }
    }
}

void IntegralOfU(ConstTnrFrame frame, SumPlane integral) {
    // Even pixels carry U and odd ones V, so doubling x picks U alone.
    Integrate(integral, [=](int x, int y) { return frame.at(2 * x, 2 * y).chroma; });
}

void IntegralOfLumaDifference(ConstTnrFrame a, ConstTnrFrame b, SumPlane integral) {
    Integrate(integral, [=](int x, int y) { return a.at(x, y).luma - b.at(x, y).luma; });
}

void IntegralOfAbsoluteLumaDifference(ConstTnrFrame a, ConstTnrFrame b, SumPlane integral) {
    // Differences of opposite sign must not cancel: +3 and -3 add up to 6 here, but to 0 in the
    // signed sum.
    Integrate(integral, [=](int x, int y) { return std::abs(a.at(x, y).luma - b.at(x, y).luma); });
}

BinomialKernel BuildBinomialKernel() {
    constexpr std::array kCoefficients = {1, 6, 15, 20, 15, 6, 1};
    BinomialKernel kernel;
    for (size_t row = 0; row < kernel.size(); ++row) {
        std::ranges::transform(kCoefficients, kernel[row].begin(),
                               [&](int value) { return value * kCoefficients[row]; });
    }
    return kernel;
}

void SmoothLuma(ConstTnrFrame frame, Plane smoothed) {
    constexpr int kRadius = 3;
    constexpr int kKernelSum = 64 * 64;
    const BinomialKernel kernel = BuildBinomialKernel();
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Starting at half the divisor rounds to nearest. The largest total, 255 * 4096 +
            // 2048, still divides to 255 and fits the byte.
            int sum = kKernelSum / 2;
            for (int dy = -kRadius; dy <= kRadius; ++dy) {
                const Yuy2Pixel* row = frame.row(std::clamp(y + dy, 0, frame.height - 1));
                for (int dx = -kRadius; dx <= kRadius; ++dx) {
                    sum += kernel[dy + kRadius][dx + kRadius] * row[std::clamp(x + dx, 0, frame.width - 1)].luma;
                }
            }
            smoothed.at(x, y) = static_cast<uint8_t>(sum / kKernelSum);
        }
    }
}

}  // namespace cvdmft::tnr
