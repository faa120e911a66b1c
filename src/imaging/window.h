#pragma once

#include <algorithm>

namespace cvdmft {

// How many of the positions within `radius` of `centre` lie on a line of `size` samples.
constexpr int WindowInside(int centre, int radius, int size) {
    return std::min(centre + radius, size - 1) - std::max(centre - radius, 0) + 1;
}

}  // namespace cvdmft
