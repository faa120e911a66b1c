// Separable means over a square window that is clipped at the plane's edges. The horizontal means are rounded
// before the vertical pass. The destination has the source's size and may be the source.
#pragma once

#include <cstdint>

#include "blur/imaging/scratch.h"
#include "imaging/plane.h"

namespace cvdmft::blur {

// Divides through `recip_table`.
void box_blur_plane(ConstPlane source, Plane destination, int radius, Scratch& scratch);

// Divide exactly; the integer ones truncate, and need the sum along a window's side to stay below 2^31.
void box_mean_u8(ConstPlane source, PlaneView<uint32_t> destination, int radius, Scratch& scratch);
void box_mean_u32(PlaneView<const uint32_t> source, PlaneView<uint32_t> destination, int radius, Scratch& scratch);
void box_mean_f64(PlaneView<const double> source, PlaneView<double> destination, int radius, Scratch& scratch);

}  // namespace cvdmft::blur
