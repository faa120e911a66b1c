/*
 * Smooths the vertical edges of an enlarged mask, and grows or shrinks the set area of a mask. For
 * smoothing, an edge is found between two neighbouring pixels of the small mask and looked up
 * again in a lower row, and the shift between the two places becomes a slope in the plane four
 * times as large. Growing and shrinking are one operation with the two extreme values swapped: a
 * pixel flips if the opposite value occurs in the square around it, which is counted through an
 * integral image.
 */
#include "blur/segmentation/library/mask_edges.h"

#include <array>
#include <optional>

#include "blur/imaging/integral_image.h"
#include "blur/imaging/library/pixels.h"

namespace cvdmft::blur {
namespace {

constexpr int kScale = 4;

enum class Edge { kNone, kRising, kFalling };

// The columns of the next row in which an edge is looked for, in order of preference.
using SearchOrder = std::array<int, 11>;
// The first match wins. With edges at shifts 3 and -1, this order picks 3 and the one below picks
// -1.
constexpr SearchOrder kRightmostFirst = {5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5};
constexpr SearchOrder kNearestFirst = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5};

// The edge between a pixel and its left neighbour.
Edge edge_at(ConstPlane mask, int x, int y) {
    // Positions outside the plane count as having no edge, which lets the callers probe beyond the
    // borders and ends their walk down at the last row.
    if (x < 1 || !mask.contains(x, y)) {
        return Edge::kNone;
    }
    const auto steps_up = [](int low, int high) { return low < 100 && high >= 200; };
    return steps_up(mask.at(x - 1, y), mask.at(x, y))   ? Edge::kRising
           : steps_up(mask.at(x, y), mask.at(x - 1, y)) ? Edge::kFalling
                                                        : Edge::kNone;
}

std::optional<int> find_shift(ConstPlane mask, int x, int y, Edge edge, const SearchOrder& order) {
    const auto found = std::ranges::find(order, edge, [&](int shift) { return edge_at(mask, x + shift, y); });
    return found == order.end() ? std::nullopt : std::optional(*found);
}

void draw_edge(Plane enlarged, int position, int y, Edge edge, int reach) {
    // `position` is the first column to the right of the edge; `reach` columns are rewritten on
    // either side of it.
    for_each_in_box(enlarged, {y, y, position - reach, position + reach - 1}, [&](int x, int) {
        enlarged.at(x, y) = (x >= position) == (edge == Edge::kRising) ? kForeground : kBackground;
    });
}

// Removes the stair between a shifted edge and the place that it came from.
void sweep_stair(Plane enlarged, int position, int y, Edge edge, int shift) {
    const int step = shift < 0 ? 1 : -1;
    const uint8_t stair = (shift < 0) == (edge == Edge::kRising) ? kBackground : kForeground;
    for (int x = position + step; enlarged.contains(x, y) && enlarged.at(x, y) == stair; x += step) {
        enlarged.at(x, y) = kForeground - stair;
    }
}

void draw_slope(Plane enlarged, int x, int y, int rows, Edge edge, int shift) {
    for (int row = 0; row < kScale * rows; ++row) {
        // Multiplies before dividing, so that the shift is spread over the rows. For x = 10, 2
        // rows and a shift of -3, the positions run from 40 to 30 in 8 steps, and the next edge
        // begins at 4 * 7 = 28.
        const int position = kScale * x + row * shift / rows;
        // Has to come before draw_edge, which would recolour the pixels next to the edge and so
        // stop the sweep at once.
        sweep_stair(enlarged, position, kScale * y + row, edge, shift);
        draw_edge(enlarged, position, kScale * y + row, edge, kScale);
    }
}

void spread(ConstPlane source, Plane destination, int radius, uint8_t value, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane has_value = scope.plane(source.width, source.height);
    const Integral counts = scope.plane<uint32_t>(source.width, source.height);
    std::ranges::transform(source, has_value.begin(), [=](uint8_t pixel) { return pixel == value; });
    integral_image(has_value, counts);
    // A radius of width plus height already covers the whole plane, so the limit changes no result
    // and keeps the window's coordinates small. A negative radius acts as 0.
    radius = std::clamp(radius, 0, source.width + source.height);
    for_each_pixel(source, [&](int x, int y) {
        const auto [top, bottom, left, right] = clip_to_plane(box_around(x, y, radius), source);
        const bool flips =
            source.at(x, y) == kForeground - value && box_sum(counts, left - 1, right, top - 1, bottom) > 0;
        destination.at(x, y) = flips ? value : source.at(x, y);
    });
}

}  // namespace

void mask_edge_upsample4(ConstPlane mask, Plane enlarged) {
    for_each_pixel(mask, [&](int x, int y) {
        const Edge edge = edge_at(mask, x, y);
        if (edge == Edge::kNone) {
            return;
        }
        const std::optional<int> shift = find_shift(mask, x, y + 1, edge, kRightmostFirst);
        for (int row = 0; shift && row < kScale; ++row) {
            // For x = 10 and a shift of 2, the rows get positions 40, 42, 44 and 46, which meets
            // the next edge at 4 * 12 = 48.
            draw_edge(enlarged, kScale * x + row * *shift, kScale * y + row, edge, 2 * kScale);
        }
    });
}

void mask_edge_upsample4_chain(ConstPlane mask, Plane enlarged, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane followed = scope.filled_plane(mask.width, mask.height);
    for_each_pixel(mask, [&](int x, int y) {
        const Edge edge = edge_at(mask, x, y);
        if (edge == Edge::kNone || followed.at(x, y) != 0) {
            return;
        }
        int rows = 1;
        // Marks the straight part below, so that only its top row starts a slope. This relies on
        // upper rows being visited before lower ones.
        for (; edge_at(mask, x, y + rows) == edge; ++rows) {
            followed.at(x, y + rows) = 1;
        }
        if (const std::optional<int> shift = find_shift(mask, x, y + rows, edge, kNearestFirst)) {
            draw_slope(enlarged, x, y, rows, edge, *shift);
        }
    });
}

void dilate_square(ConstPlane source, Plane destination, int radius, Scratch& scratch) {
    spread(source, destination, radius, kForeground, scratch);
}

void erode_square(ConstPlane source, Plane destination, int radius, Scratch& scratch) {
    spread(source, destination, radius, kBackground, scratch);
}

}  // namespace cvdmft::blur
