// Sums, smoothing and clamps for building denoise filters; none of the present filters needs them.
#pragma once

#include <array>
#include <cstdint>

#include "processors/denoise/tnr_planes.h"

namespace cvdmft::tnr {

using SumPlane = PlaneView<int32_t>;

// `value` kept within [low, high]; `low` when the range is empty.
int32_t ClampInt(int32_t value, int32_t low, int32_t high);
int64_t ClampInt64(int64_t value, int64_t low, int64_t high);

// The sum of `a` - `b` over the 11 x 11 box around each sample, as far as the box lies on the plane.
void BoxSumsOfDifference(ConstPlane a, ConstPlane b, SumPlane sums);

// Each entry of an integral image is the sum of the samples up to and including its own row and column.
// This one is of the U bytes of the even rows, and half as wide and high as the frame.
void IntegralOfU(ConstTnrFrame frame, SumPlane integral);
void IntegralOfLumaDifference(ConstTnrFrame a, ConstTnrFrame b, SumPlane integral);
void IntegralOfAbsoluteLumaDifference(ConstTnrFrame a, ConstTnrFrame b, SumPlane integral);

using BinomialKernel = std::array<std::array<int, 7>, 7>;

// The outer product of 1 6 15 20 15 6 1 with itself.
BinomialKernel BuildBinomialKernel();

// The luma under that kernel, rounded; the frame's edge is repeated outwards.
void SmoothLuma(ConstTnrFrame frame, Plane smoothed);

}  // namespace cvdmft::tnr
