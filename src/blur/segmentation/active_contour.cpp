/*
 * Carries out one relaxation's chosen path and sets the costs that draw a curve onto edges.
 * relax_contour fills a table of path costs from the first point to the last; the walk back
 * through it then moves the points.
 */
#include "blur/segmentation/active_contour.h"

#include <algorithm>

namespace cvdmft::blur {

std::optional<ContourStep> follow_cheapest_path(std::span<const ContourPaths> paths, const ContourMoves& moves,
                                                std::span<Position> points) {
    // The first minimum wins a tie; `paths` must not be empty.
    const auto cheapest = std::ranges::min_element(paths.back(), {}, &ContourPath::cost);
    if (cheapest->cost >= kForbidden) {
        return std::nullopt;
    }
    const ContourStep step{.cost = cheapest->cost, .last_move = static_cast<size_t>(cheapest - paths.back().begin())};
    size_t move = step.last_move;
    for (size_t i = points.size(); i-- > 0;) {
        // The entry for this point's move names the move of the point before it, hence the
        // backward order.
        points[i] = moved(points[i], moves[move]);
        move = paths[i][move].previous_move;
    }
    return step;
}

void smooth_curve(ConstPlane edges_a, ConstPlane edges_b, point_list& list, int max_iterations, Scratch& scratch) {
    static constexpr ContourMoves kMoves{
        {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}};
    const std::span<const Position> points = list.curve();
    const auto place_cost = [=](size_t index, Position place) {
        const bool is_end = index == 0 || index == points.size() - 1;
        if (!edges_a.contains(place.x, place.y) || (is_end && place != points[index])) {
            return kForbidden;
        }
        // Costs are minimised, so strong edges count negatively: 200 and 100 give -300.
        return -(edges_a.at(place.x, place.y) + edges_b.at(place.x, place.y));
    };
    const auto pair_cost = [](Position a, Position b) { return squared_distance(a, b); };
    relax_until_settled(list, max_iterations,
                        [&] { return relax_contour(list, kMoves, place_cost, pair_cost, scratch); });
}

}  // namespace cvdmft::blur
