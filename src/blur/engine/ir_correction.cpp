/*
 * Evens out the light of an IR plane in place, in three independent ways: dimming the two bottom
 * corners, subtracting the glow of the emitter, and raising the gain where the lens picture falls
 * off. The emitter's glow is a picture interpolated once from a small table of levels and
 * afterwards only read. The gains come from a coarse table too, but are interpolated on each call
 * to fit the plane's width, first across and then down. Results are clamped to a byte, so strong
 * corrections saturate instead of wrapping.
 */
#include "blur/engine/ir_correction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "blur/imaging/pixel_loops.h"
#include "imaging/vectorize.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// Both knot lists must rise strictly, since the gaps are divisors. They start at 0 and end at the
// last column or row, so that every pixel lies between two knots.
constexpr std::array kEmitterColumns{0, 40, 80, 120, 155, 160, 200, 240, 280, 319};
constexpr std::array kEmitterRows{0, 45, 90, 98, 140, 179};
constexpr double kEmitterLevels[kEmitterRows.size()][kEmitterColumns.size()] = {
    {20, 20, 20, 20, 20, 20, 20, 20, 20, 20},      //
    {20, 20, 45, 91, 105, 104, 78, 33, 20, 20},    //
    {20, 25, 88, 165, 199, 198, 143, 67, 20, 20},  //
    {20, 26, 90, 168, 203, 202, 146, 68, 20, 20},  //
    {20, 25, 75, 135, 163, 162, 118, 57, 20, 20},  //
    {20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
};
constexpr float kEmitterFloor = 19.0f;

// Gains count in 128ths: 128 leaves a pixel as it is and 256 doubles it.
constexpr int kShadingRows = 9;
constexpr int kShadingColumns = 16;
constexpr int kUnityGain = 128;
constexpr int kFullRate = 32;
constexpr int kShadingGains[kShadingRows][kShadingColumns] = {
    {256, 256, 256, 256, 256, 256, 256, 250, 249, 256, 256, 256, 256, 256, 256, 256},
    {256, 256, 256, 256, 255, 214, 190, 178, 177, 190, 210, 250, 256, 256, 256, 256},
    {256, 256, 256, 240, 195, 170, 156, 148, 149, 156, 168, 191, 230, 256, 256, 256},
    {256, 256, 256, 202, 169, 151, 141, 131, 135, 141, 150, 166, 194, 245, 256, 256},
    {256, 256, 241, 186, 158, 143, 134, 129, 129, 134, 142, 156, 179, 220, 256, 256},
    {256, 256, 235, 182, 156, 141, 132, 128, 128, 132, 141, 154, 174, 213, 256, 256},
    {256, 256, 243, 188, 160, 144, 135, 130, 131, 136, 144, 158, 181, 222, 256, 256},
    {256, 256, 256, 206, 171, 153, 142, 137, 137, 143, 153, 169, 198, 245, 256, 256},
    {256, 256, 256, 237, 191, 167, 153, 147, 148, 155, 168, 190, 230, 256, 256, 256},
};

// A cubic through `levels` that never overshoots them, so that the pattern has no peak but the emitter's own.
double monotone_cubic(std::span<const int> knots, std::span<const double> levels, int position) {
    const auto secant = [&](size_t i) { return (levels[i + 1] - levels[i]) / (knots[i + 1] - knots[i]); };
    // The harmonic mean of the neighbouring secants: 2 and 6 give 2 * 12 / 8 = 3. At the ends, and
    // where the secants differ in sign or one is 0, the slope is 0, which keeps the curve from
    // overshooting.
    const auto slope = [&](size_t i) {
        const double product = i > 0 && i + 1 < knots.size() ? secant(i - 1) * secant(i) : 0;
        return product > 0 ? 2 * product / (secant(i - 1) + secant(i)) : 0;
    };
    // The last knot is left out of the search, so a position on it falls into the last interval
    // with `t` = 1 instead of reading past the end. A position below the first knot is not
    // allowed.
    const auto i = static_cast<size_t>(std::upper_bound(knots.begin(), knots.end() - 1, position) - knots.begin() - 1);
    const double length = knots[i + 1] - knots[i];
    const double t = (position - knots[i]) / length;
    return levels[i] + (levels[i + 1] - levels[i]) * t * t * (3 - 2 * t) +
           length * t * (1 - t) * (slope(i) * (1 - t) - slope(i + 1) * t);
}

std::array<uint8_t, kHalfWidth * kHalfHeight> build_emitter_pattern() {
    std::array<uint8_t, kHalfWidth * kHalfHeight> samples{};
    const Plane pattern{samples.data(), kHalfWidth, kHalfHeight};
    for (int x = 0; x < pattern.width; ++x) {
        std::array<double, kEmitterRows.size()> column{};
        // Interpolates across first, giving one level per knot row at this column; the loop below
        // then interpolates down through them.
        std::ranges::transform(kEmitterLevels, column.begin(),
                               [x](const auto& row) { return monotone_cubic(kEmitterColumns, row, x); });
        for (int y = 0; y < pattern.height; ++y) {
            pattern.at(x, y) = static_cast<uint8_t>(monotone_cubic(kEmitterRows, column, y));
        }
    }
    return samples;
}

// Where a pixel lies between the centres of two cells of the shading table.
struct CellPosition {
    // With cells of 20, pixel 25 lies 15 past the centre of cell 0, on the way to cell 1. Pixels
    // before the first centre get an offset of 0, and past the last centre both cells are the
    // same, so the table's edge values simply continue.
    CellPosition(int pixel, int cell_size, int cells)
        : first(std::clamp((pixel + cell_size / 2) / cell_size - 1, 0, cells - 1)),
          second(std::min(first + 1, cells - 1)),
          offset(std::max(0, pixel - cell_size / 2 - first * cell_size)) {}

    int first;
    int second;
    int offset;
};

// Floats divide numbers this small exactly, and unlike integers they do so in vectors.
int interpolate(int from, int to, int offset, int cell_size) {
    return from + static_cast<int>(static_cast<float>((to - from) * offset) / static_cast<float>(cell_size));
}

}  // namespace

void darken_corners(Plane ir, int left_radius, int right_radius) {
    const auto level = [](int squared_distance, int radius) {
        // The radii are on the scale of squared distances. A radius of 25600 reaches 1600, or 40
        // pixels, and a squared distance of 400 gives 400 / 100 + 1 = 5 sixteenths of the pixel.
        // The lower bound of 1 avoids a division by zero for radii under 256.
        return squared_distance / std::max(radius / 256, 1) + 1;
    };
    for (int y = 0; y < ir.height; ++y) {
        const int height = ir.height - y;
        for (int x = 0; x < ir.width; ++x) {
            const int to_left = x * x + height * height;
            const int to_right = (ir.width - x) * (ir.width - x) + height * height;
            uint8_t& pixel = ir.at(x, y);
            if (to_left < left_radius / 16) {
                // Where the two discs overlap, the left one wins, so no pixel is scaled twice.
                pixel = clamp_to_byte(level(to_left, left_radius) * pixel / 16);
            } else if (to_right < right_radius / 16) {
                pixel = clamp_to_byte(level(to_right, right_radius) * pixel / 16);
            }
        }
    }
}

// Made as the DLL loads, not as a local static: docs/architecture.md says why.
const auto kEmitterPattern = build_emitter_pattern();

// Not for use while other files' statics are being initialised, as the pattern may not have been
// built by then.
ConstPlane emitter_pattern() {
    return {kEmitterPattern.data(), kHalfWidth, kHalfHeight};
}

void subtract_emitter(Plane ir, int percent) {
    DbgPrint("size of im %d", static_cast<int>(ir.size()));
    // The top row and the left column are where the pattern is at its lowest level, so their
    // darkest pixel tells how strong the emitter is. The plane must not be empty.
    uint8_t darkest = *std::min_element(ir.row(0), ir.row(1));
    for (int y = 0; y < ir.height; ++y) {
        darkest = std::min(darkest, ir.at(0, y));
    }
    const float strength = darkest / kEmitterFloor;
    const float share = static_cast<float>(percent) / 100.0f;
    const auto subtract = [=](uint8_t lit, uint8_t emitter) {
        // If the darkest pixel is 38, the strength is 2; at 50 percent a pattern value of 100
        // takes 100 off a pixel of 180 and leaves 80.
        return clamp_to_byte(static_cast<int>(lit - emitter * strength * share));
    };
    map_pixels(ir, subtract, ir, emitter_pattern());
}

void ir_transfer_plane(Plane ir, int rate, Scratch& scratch) {
    // Cells are square, so the width sets the row spacing too. A plane under 16 wide has no whole
    // cell to divide by and is left unchanged.
    const int cell_size = ir.width / kShadingColumns;
    if (cell_size < 1) {
        return;
    }
    ScratchScope scope(scratch);
    const auto row_gains = scope.plane<int>(ir.width, kShadingRows);
    for (int x = 0; x < ir.width; ++x) {
        const CellPosition column(x, cell_size, kShadingColumns);
        for (int row = 0; row < kShadingRows; ++row) {
            row_gains.at(x, row) = interpolate(kShadingGains[row][column.first], kShadingGains[row][column.second],
                                               column.offset, cell_size);
        }
    }
    Vectorized([=] {
        constexpr int kSaturatingGain = 255 * kUnityGain;
        for (int y = 0; y < ir.height; ++y) {
            const CellPosition row(y, cell_size, kShadingRows);
            const int* above = row_gains.row(row.first);
            const int* below = row_gains.row(row.second);
            uint8_t* pixels = ir.row(y);
            for (int x = 0; x < ir.width; ++x) {
                const int full_gain = interpolate(above[x], below[x], row.offset, cell_size);
                // The rate scales only the distance from unity: a full gain of 192 at rate 16
                // becomes 64 * 16 / 32 + 128 = 160, and rate 0 changes nothing.
                const int gain = (full_gain - kUnityGain) * rate / kFullRate + kUnityGain;
                // At the upper limit a pixel of 1 already reaches 255, so a higher gain would add
                // nothing, and the limit keeps the product within an int.
                pixels[x] = clamp_to_byte(ClipInt(gain, kSaturatingGain, 0) * pixels[x] / kUnityGain);
            }
        }
    });
}

}  // namespace cvdmft::blur
