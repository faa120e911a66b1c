#pragma once

#include "blur/imaging/morphology.h"

namespace cvdmft::blur {

inline constexpr auto& erode3x3_centre = erode3x3;

// `dilate3x3_near` only where `control` is below 100.
void dilate3x3_near_masked(Plane plane, ConstPlane control, Scratch& scratch);

// `mask` ends eroded and `opened` opened. Only 0 and 255 spread or change; the values between pass through.
void mask_open(Plane mask, Plane opened, int radius, Scratch& scratch);

// Keeps a pixel only where it is the highest on a short line across the local structure.
void thin_ridges(Plane plane, Scratch& scratch);

}  // namespace cvdmft::blur
