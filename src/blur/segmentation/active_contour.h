// Pulls an outline onto the edges of the picture by dynamic programming.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

inline constexpr size_t kMoveCount = 9;
using ContourMoves = std::array<Position, kMoveCount>;

// The cost of a place that a point must not take.
inline constexpr int kForbidden = 1000000;

constexpr Position moved(Position point, Position move) {
    return {point.x + move.x, point.y + move.y};
}

constexpr int squared_distance(Position a, Position b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The cheapest way to move all points so far, given one move of the last of them.
struct ContourPath {
    int cost = kForbidden;
    size_t previous_move = 0;
};

using ContourPaths = std::array<ContourPath, kMoveCount>;

struct ContourStep {
    int cost = 0;
    size_t last_move = 0;
};

// Moves the points along the cheapest of the paths; nothing if all are forbidden.
std::optional<ContourStep> follow_cheapest_path(std::span<const ContourPaths> paths, const ContourMoves& moves,
                                                std::span<Position> points);

template <typename PairCost>
ContourPath cheapest_path_to(Position place, int place_cost, Position previous, const ContourPaths& previous_paths,
                             const ContourMoves& moves, PairCost pair_cost) {
    ContourPath best;
    for (size_t move = 0; move < kMoveCount; ++move) {
        if (previous_paths[move].cost != kForbidden) {
            const int cost = previous_paths[move].cost + pair_cost(moved(previous, moves[move]), place) + place_cost;
            best = cost < best.cost ? ContourPath{cost, move} : best;
        }
    }
    return best;
}

// Gives each point of a list that is not empty the move that makes the sum of all `place_cost(index, place)` and
// `pair_cost(place, next_place)` smallest; the earlier move wins a tie. Empties the list if there is no way.
template <typename PlaceCost, typename PairCost>
std::optional<ContourStep> relax_contour(point_list& list, const ContourMoves& moves, PlaceCost place_cost,
                                         PairCost pair_cost, Scratch& scratch) {
    const std::span<Position> points = list.curve();
    ScratchScope scope(scratch);
    const std::span<ContourPaths> paths = scope.array<ContourPaths>(list.points.size()).first(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t move = 0; move < kMoveCount; ++move) {
            const Position place = moved(points[i], moves[move]);
            const int cost = place_cost(i, place);
            paths[i][move] = i == 0 || cost == kForbidden
                                 ? ContourPath{cost}
                                 : cheapest_path_to(place, cost, points[i - 1], paths[i - 1], moves, pair_cost);
        }
    }
    const std::optional<ContourStep> step = follow_cheapest_path(paths, moves, points);
    if (!step) {
        list.n = 0;
    }
    return step;
}

// Repeats `relax()` until the list is empty or the cost has stopped falling.
template <typename Relax>
void relax_until_settled(const point_list& list, int max_iterations, Relax relax) {
    constexpr int kNoCostYet = -1;
    constexpr int kWorthwhileGain = 5;
    int previous_cost = kNoCostYet;
    for (int iteration = 0; iteration < max_iterations && list.n > 0; ++iteration) {
        const std::optional<ContourStep> step = relax();
        if (!step || (previous_cost != kNoCostYet && previous_cost - step->cost < kWorthwhileGain)) {
            return;
        }
        previous_cost = step->cost;
    }
}

// Each iteration moves every point but the two ends by at most one pixel, towards a large sum of the two edge
// planes and short steps between neighbours. The list is emptied when it cannot be brought onto the planes.
void smooth_curve(ConstPlane edges_a, ConstPlane edges_b, point_list& list, int max_iterations, Scratch& scratch);

}  // namespace cvdmft::blur
