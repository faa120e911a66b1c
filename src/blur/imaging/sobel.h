#pragma once

#include "imaging/plane.h"

namespace cvdmft::blur {

// The saturated magnitudes of the 3x3 Sobel responses and of their sum, with the border replicated.
void sobel_gradients(ConstPlane source, Plane horizontal, Plane vertical, Plane sum);

// The name under which the chroma planes take the same filter.
inline constexpr auto& sobel_gradients_2 = sobel_gradients;

}  // namespace cvdmft::blur
