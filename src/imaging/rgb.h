#pragma once

#include <algorithm>

namespace cvdmft {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const Rgb&) const = default;
};

// Limited-range BT.601 in integers. The result is clamped to 0..255.
constexpr Rgb YuvToRgb(int y, int u, int v) {
    const auto channel = [](int scaled) { return std::min(std::max(scaled >> 8, 0), 255); };
    const int luma = (y - 16) * 298;
    return {.r = channel(luma + 409 * v - 52224),
            .g = channel(luma - 100 * u - 208 * v + 39552),
            .b = channel(luma + 516 * u - 65920)};
}

}  // namespace cvdmft
