// Splits the IR difference into near and far.
#pragma once

#include <array>
#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

using Histogram = std::array<uint32_t, 256>;

Histogram histogram_of(ConstPlane plane);

// The level that separates the two classes best (Otsu's method), plus `offset`. Traces the result.
int otsu_threshold(const Histogram& histogram, int offset);

// Moves `threshold` a little towards `otsu_threshold`, so that the mask does not flicker, and applies it. Gives the
// mean of the source under the mask, or 0 if that is only a speck.
int binarization(ConstPlane source, Plane destination, int offset, int& threshold);

}  // namespace cvdmft::blur
