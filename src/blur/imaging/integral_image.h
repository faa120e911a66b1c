// Summed-area tables: entry (x, y) is the sum of the source over columns 0..x and rows 0..y.
#pragma once

#include <algorithm>
#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

using Integral = PlaneView<uint32_t>;
using ConstIntegral = PlaneView<const uint32_t>;

// What a pixel counts in a mean that favours the background: 8 under a mask of 0, down to 1 from 193 on.
constexpr uint8_t mask_weight(uint8_t mask) {
    return static_cast<uint8_t>(std::max((256 - mask) >> 5, 1));
}

void integral_image(ConstPlane source, Integral sums);

// The tables of `mask_weight` times the source, and of `mask_weight` alone.
void weighted_integral_image(ConstPlane source, ConstPlane mask, Integral value_sums, Integral weight_sums);

// The first of those two alone, for another picture under the same mask.
void weighted_value_integral(ConstPlane source, ConstPlane mask, Integral value_sums);

// The sum over columns x0+1..x1 and rows y0+1..y1. x0 and y0 may be -1; all else must lie on the plane.
inline uint32_t box_sum(ConstIntegral sums, int x0, int x1, int y0, int y1) {
    const auto up_to = [&](int x, int y) { return x < 0 || y < 0 ? 0 : sums.at(x, y); };
    return up_to(x1, y1) - up_to(x0, y1) - up_to(x1, y0) + up_to(x0, y0);
}

// The truncated mean over columns x0+1..x1 and rows y0+1..y1, each clamped to the plane; 0 for an empty box.
int box_mean(ConstIntegral sums, int x0, int x1, int y0, int y1);

}  // namespace cvdmft::blur
