#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The outline of a head as an inverted U: `n_left` points upwards, `n_top` from left to right, `n_right` downwards.
struct point_list {
    std::vector<Position> points;
    // The number of valid points; 0 means that there is no curve.
    int n = 0;
    int n_left = 0;
    int n_top = 0;
    int n_right = 0;

    std::span<Position> curve() { return std::span(points).first(static_cast<size_t>(n)); }
    std::span<const Position> curve() const { return std::span(points).first(static_cast<size_t>(n)); }

    // Allocates only beyond the capacity.
    void append(Position point) {
        points.resize(std::max(points.size(), static_cast<size_t>(n) + 1));
        points[static_cast<size_t>(n++)] = point;
    }
};

inline constexpr int kPointListCapacity = 500;

// Leaves `n` at the capacity.
inline void point_list_alloc(point_list& list, int capacity) {
    list.points.assign(static_cast<size_t>(capacity), {});
    list.n = capacity;
}

inline void point_list_free(point_list& list) {
    list = {};
}

}  // namespace cvdmft::blur
