#include "blur/segmentation/library/outline_moves.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "blur/segmentation/active_contour.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/curve_drawing.h"
#include "blur/segmentation/debug_dump.h"
#include "blur/segmentation/library/edge_strength.h"

namespace cvdmft::blur {
namespace {

int sum_around(ConstPlane plane, Position centre) {
    return sum_in_box(plane, box_around(centre.x, centre.y), [plane](int x, int y) { return plane.at(x, y); });
}

// How much the two points differ in what lies to their left and to their right.
int flank_difference(ConstPlane plane, Position a, Position b) {
    constexpr int kFlank = 3;
    const auto beside = [plane](Position point, int offset) {
        return plane.at(std::clamp(point.x + offset, 0, plane.width - 1), point.y);
    };
    return std::abs(beside(a, -kFlank) - beside(b, -kFlank)) + std::abs(beside(a, kFlank) - beside(b, kFlank));
}

void write_number(const char* path, size_t number) {
    write_text_file(path, std::to_string(number) + '\n');
}

int best_side_shift(std::span<const Position> side, ConstPlane mask) {
    constexpr int kMaxShift = 20;
    constexpr ptrdiff_t kChanceHits = 5;
    ptrdiff_t most_hits = kChanceHits;
    int best = 0;
    for (int shift = -kMaxShift; shift <= kMaxShift; ++shift) {
        const ptrdiff_t hits = std::ranges::count_if(side, [&](Position point) {
            return mask.contains(point.x + shift, point.y) && mask.at(point.x + shift, point.y) == kForeground;
        });
        if (hits > most_hits) {
            most_hits = hits;
            best = shift;
        }
    }
    return best;
}

void shift_points(std::span<Position> points, int shift, int width) {
    for (Position& point : points) {
        point.x = ClipInt(point.x + shift, width - 1, 0);
    }
}

}  // namespace

void smooth_curve_horizontal(point_list& list, ConstPlane edges_a, ConstPlane edges_b, ConstYuvPlanes picture,
                             ConstPlane wide_edges, Scratch& scratch) {
    constexpr int kMaxIterations = 10;
    static constexpr ContourMoves kMoves{{{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}};
    const auto place_cost = [=](size_t, Position place) {
        return edges_a.contains(place.x, place.y)
                   ? -(edges_a.at(place.x, place.y) + edges_b.at(place.x, place.y) + sum_around(wide_edges, place))
                   : kForbidden;
    };
    const auto pair_cost = [=](Position a, Position b) {
        return squared_distance(a, b) / 4 + flank_difference(picture.y, a, b) / 16 +
               flank_difference(picture.u, a, b) / 4 + flank_difference(picture.v, a, b) / 4;
    };
    write_number("D:\\contour_dbg1.txt", list.curve().size());
    relax_until_settled(list, kMaxIterations, [&] {
        const std::optional<ContourStep> step = relax_contour(list, kMoves, place_cost, pair_cost, scratch);
        if (step) {
            write_number("D:\\contour_dbg.txt", step->last_move);
        }
        return step;
    });
}

void smooth_curve_vertical(point_list& list, ConstYuvPlanes edges, Scratch& scratch) {
    constexpr int kIterations = 30;
    static constexpr ContourMoves kMoves{{{0, -4}, {0, -3}, {0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}};
    const auto place_cost = [=](size_t, Position place) {
        return edges.y.contains(place.x, place.y) ? -colour_edge_strength(edges, place.x, place.y) : kForbidden;
    };
    // Only points on the plane are paired, so the point between them is on it too.
    const auto pair_cost = [=](Position a, Position b) {
        return squared_distance(a, b) / 4 - colour_edge_strength(edges, (a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    for (int iteration = 0; iteration < kIterations && list.n > 0; ++iteration) {
        relax_contour(list, kMoves, place_cost, pair_cost, scratch);
    }
}

void snap_curve_sides(point_list& list, ConstPlane mask, Scratch& scratch) {
    const CurveSupport support = curve_support(list, mask, scratch);
    if (list.n < list.n_left + list.n_top + list.n_right || support.set < support.total / 2) {
        return;
    }
    const auto part = [&](int first, int count) {
        return list.curve().subspan(static_cast<size_t>(first), static_cast<size_t>(count));
    };
    const std::span<Position> left = part(0, list.n_left);
    const std::span<Position> right = part(list.n_left + list.n_top, list.n_right);
    const int left_shift = best_side_shift(left, mask);
    const int right_shift = best_side_shift(right, mask);
    shift_points(left, left_shift, mask.width);
    shift_points(part(list.n_left, list.n_top), (left_shift + 1 + right_shift) / 2, mask.width);
    shift_points(right, right_shift, mask.width);
}

}  // namespace cvdmft::blur
