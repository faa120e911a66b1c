#pragma once

#include "blur/imaging/pixel_loops.h"
#include "imaging/plane.h"

namespace cvdmft::blur {

constexpr int sobel_x(Neighbourhood n) {
    return n.up_right + 2 * n.right + n.down_right - n.up_left - 2 * n.left - n.down_left;
}

constexpr int sobel_y(Neighbourhood n) {
    return n.down_left + 2 * n.down + n.down_right - n.up_left - 2 * n.up - n.up_right;
}

// The saturated magnitudes of the 3x3 Sobel responses and of their sum, with the border replicated.
void sobel_gradients(ConstPlane source, Plane horizontal, Plane vertical, Plane sum);

// The name under which the chroma planes take the same filter.
inline constexpr auto& sobel_gradients_2 = sobel_gradients;

}  // namespace cvdmft::blur
