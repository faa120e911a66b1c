#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Replaces `mask` by a generic head and shoulders around the face; by nothing unless its sides are 20 or more apart.
void head_shape_mask(RoiRect face, Plane mask);

// y = a * (x - x0)^2 + b
struct Parabola {
    double a;
    double b;
};

// The parabola through (x1, y1) with its vertex at (x0, y0); flat if the two share a column.
constexpr Parabola parabola_coeffs(int x1, int y0, int x0, int y1) {
    const double run = static_cast<double>(x1) - x0;
    return {.a = run == 0 ? 0 : (static_cast<double>(y1) - y0) / (run * run), .b = static_cast<double>(y0)};
}

}  // namespace cvdmft::blur
