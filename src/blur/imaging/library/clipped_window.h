#pragma once

#include <algorithm>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct WindowStats {
    int sum = 0;
    int count = 0;
    uint8_t highest = 0;
};

// Over the pixels within `reach_x` columns and `reach_y` rows of (x, y) that lie on the plane.
inline WindowStats window_stats(ConstPlane plane, int x, int y, int reach_x, int reach_y) {
    WindowStats stats;
    for_each_in_box(plane, {y - reach_y, y + reach_y, x - reach_x, x + reach_x}, [&](int column, int row) {
        stats.sum += plane.at(column, row);
        stats.highest = std::max(stats.highest, plane.at(column, row));
        ++stats.count;
    });
    return stats;
}

}  // namespace cvdmft::blur
