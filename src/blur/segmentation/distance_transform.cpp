/*
 * Computes a two-pass chamfer distance on a bordered grid of fixed-point numbers, and the largest
 * value of a list. The grid is seeded from the mask, relaxed from the top down and then from the
 * bottom up, and finally converted to float. Each pass relies on the row before it being finished,
 * so rows cannot be reordered. The border lets the passes read neighbours without bounds checks,
 * and its large value keeps the plane's edge from acting as background.
 */
#include "blur/segmentation/distance_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "blur/imaging/row_span.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

// The grid holds 16.16 fixed-point distances and has a border of one cell all round.
using Grid = PlaneView<uint32_t>;
constexpr float kOnePixel = 65536.0f;
// Leaves the upper half of the unsigned range free, so that adding steps to a border value does
// not wrap round.
constexpr uint32_t kBeyondBorder = 0x7FFFFFFF;
// Just under 8192 pixels in 16.16, and small enough for `int32_t`. The conversion to float rounds
// it to exactly 8192.
constexpr uint32_t kFarthest = 0x1FFFFFFF;
constexpr uint32_t kNotReached = std::numeric_limits<uint32_t>::max();

constexpr float kNoMaximum = -9999.0f;

struct Steps {
    uint32_t straight;
    uint32_t diagonal;
};

// Skips the border, so mask coordinates index the grid directly, and -1 and the mask's width or
// height are valid too.
uint32_t* cells_of_row(Grid grid, int y) {
    return grid.row(y + 1) + 1;
}

void seed_grid(ConstPlane mask, Grid grid) {
    std::fill_n(grid.row(0), grid.width, kBeyondBorder);
    std::fill_n(grid.row(grid.height - 1), grid.width, kBeyondBorder);
    for (int y = 0; y < mask.height; ++y) {
        uint32_t* const cells = cells_of_row(grid, y);
        cells[-1] = cells[mask.width] = kBeyondBorder;
        for (int x = 0; x < mask.width; ++x) {
            // The largest number would wrap if a step were added to it. The downward pass replaces
            // it throughout a row before the next row reads that row.
            cells[x] = mask.at(x, y) != 0 ? kNotReached : 0;
        }
    }
}

// Offers each cell the ways through its three neighbours in the row that the pass has just left, then the way
// along its own row. Only the latter is serial. `kDirection` is 1 for down and rightwards, -1 for the way back.
template <int kDirection>
void relax_row(Grid grid, int y, RowSpan span, Steps steps) {
    if (span.empty()) {
        return;
    }
    uint32_t* const cells = cells_of_row(grid, y);
    const uint32_t* const passed = cells_of_row(grid, y - kDirection);
    for (int x = span.first; x <= span.last; ++x) {
        const uint32_t diagonal = std::min(passed[x - 1], passed[x + 1]) + steps.diagonal;
        const uint32_t shortest = std::min(std::min(passed[x] + steps.straight, diagonal), cells[x]);
        cells[x] = cells[x] > steps.straight ? shortest : cells[x];
    }

    int x = kDirection > 0 ? span.first : span.last;
    // Starts from the cell just outside the span, which is either a zero pixel or the border. In a
    // mask of the single row 0 255 255 255 0, with a straight step of 62587, the way down gives
    // 62587, 125174, 187761. The way back lowers the last to 62587, for distances of 0.955, 1.91
    // and 0.955.
    uint32_t carried = cells[x - kDirection];
    for (int count = span.length(); count > 0; --count, x += kDirection) {
        carried = cells[x] = std::min(cells[x], carried + steps.straight);
    }
}

void grid_to_pixels(Grid grid, PlaneView<float> distance) {
    for (int y = 0; y < distance.height; ++y) {
        const uint32_t* const cells = cells_of_row(grid, y);
        for (int x = 0; x < distance.width; ++x) {
            const auto bounded = static_cast<int32_t>(std::min(cells[x], uint32_t{kFarthest}));
            distance.at(x, y) = static_cast<float>(bounded) / kOnePixel;
        }
    }
}

}  // namespace

void chamfer_distance(ConstPlane mask, PlaneView<float> distance, ChamferWeights weights, Scratch& scratch) {
    const Steps steps{.straight = static_cast<uint32_t>(std::round(weights.straight * kOnePixel)),
                      .diagonal = static_cast<uint32_t>(std::round(weights.diagonal * kOnePixel))};
    ScratchScope scope(scratch);
    const Grid grid = scope.plane<uint32_t>(mask.width + 2, mask.height + 2);
    Vectorized([=] {
        seed_grid(mask, grid);
        for (int y = 0; y < mask.height; ++y) {
            // Pixels outside the span are zero and already hold their final distance, so a row
            // without set pixels costs nothing more.
            relax_row<1>(grid, y, nonzero_span(mask, y), steps);
        }
        for (int y = mask.height - 1; y >= 0; --y) {
            relax_row<-1>(grid, y, nonzero_span(mask, y), steps);
        }
        grid_to_pixels(grid, distance);
    });
}

void distance_transform(ConstPlane mask, PlaneView<float> distance, Scratch& scratch) {
    chamfer_distance(mask, distance, {.straight = 0.955f, .diagonal = 1.3693f}, scratch);
}

float plane_max_u8(std::span<const uint8_t> values) {
    return values.empty() ? kNoMaximum : Vectorized([values] {
        uint8_t largest = 0;
        for (const uint8_t value : values) {
            largest = std::max(largest, value);
        }
        return static_cast<float>(largest);
    });
}

float plane_max_f32(std::span<const float> values) {
    // The compiler does not reorder a single chain of float comparisons, but runs independent ones side by side.
    return values.empty() ? kNoMaximum : Vectorized([values] {
        std::array<float, 64> lanes;
        // Seeding with a real value keeps lanes that a short list never reaches from affecting the
        // result. With 70 values, the second round updates only the first 6 lanes.
        lanes.fill(values[0]);
        for (size_t start = 0; start < values.size(); start += lanes.size()) {
            const size_t count = std::min(lanes.size(), values.size() - start);
            for (size_t i = 0; i < count; ++i) {
                lanes[i] = std::max(lanes[i], values[start + i]);
            }
        }
        return std::ranges::max(lanes);
    });
}

}  // namespace cvdmft::blur
