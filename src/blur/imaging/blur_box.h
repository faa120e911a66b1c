// The box means of the mask-controlled blurs. Radii are fixed point, with kRadiusBits bits of fraction.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/integral_image.h"
#include "blur/imaging/recip_table.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

inline constexpr int kRadiusBits = 7;
inline constexpr int kRadiusUnit = 1 << kRadiusBits;

// Bounded far beyond any plane, so that the scaling by a mask value cannot overflow.
constexpr int fixed_radius(double radius) {
    return radius > 0 ? static_cast<int>(std::min(radius, 16384.0) * kRadiusUnit) : 0;
}

constexpr int radius_under(uint8_t mask, int full_radius) {
    return mask == kBackground ? full_radius : ((255 - mask) * full_radius) >> 8;
}

// Columns x0+1..x1 and rows y0+1..y1.
struct BlurBox {
    int x0, x1, y0, y1;

    uint32_t count() const { return (x1 - x0) * (y1 - y0); }
    uint32_t sum(ConstIntegral sums) const { return box_sum(sums, x0, x1, y0, y1); }
};

// The box one pixel wider than the whole part of `radius`, clipped to the plane.
inline BlurBox outer_box(int x, int y, int radius, ConstPlane plane) {
    const int reach = (radius >> kRadiusBits) + 1;
    return {std::max(x - reach - 1, -1), std::min(x + reach, plane.width - 1), std::max(y - reach - 1, -1),
            std::min(y + reach, plane.height - 1)};
}

// One pixel less on every side; in the first column and row it moves inward instead, so as not to be empty.
inline BlurBox inner_box(int x, int y, BlurBox outer, ConstPlane plane) {
    return {outer.x0 + 1, x == 0 ? std::min(outer.x1 + 1, plane.width - 1) : outer.x1 - 1, outer.y0 + 1,
            y == 0 ? std::min(outer.y1 + 1, plane.height - 1) : outer.y1 - 1};
}

struct PlainBoxMean {
    ConstIntegral sums;

    uint8_t operator()(BlurBox box) const {
        const uint32_t count = box.count();
        const uint32_t sum = box.sum(sums);
        const uint32_t mean = count <= kMaxRecipCount ? recip_table[count].divide(sum) : sum / count;
        return static_cast<uint8_t>(std::min(mean, 255u));
    }
};

struct WeightedBoxMean {
    ConstIntegral value_sums;
    ConstIntegral weight_sums;

    uint8_t operator()(BlurBox box) const {
        return static_cast<uint8_t>(box.sum(value_sums) / std::max(box.sum(weight_sums), 1u));
    }
};

// A sampler gives the blurred value of pixel (x, y) of `plane` for a radius.

template <typename BoxMean>
auto one_box_sampler(ConstPlane plane, BoxMean mean) {
    return [=](int x, int y, int radius) { return mean(outer_box(x, y, radius, plane)); };
}

// Mixes the outer and the inner box by the fraction of the radius.
template <typename BoxMean>
auto two_box_sampler(ConstPlane plane, BoxMean mean) {
    return [=](int x, int y, int radius) {
        const BlurBox outer = outer_box(x, y, radius, plane);
        const int fraction = radius % kRadiusUnit;
        const int mix = fraction * mean(outer) + (kRadiusUnit - fraction) * mean(inner_box(x, y, outer, plane));
        return static_cast<uint8_t>(mix >> kRadiusBits);
    };
}

// What `sample_grid` takes: the pixel itself under a mask of 255, else blurred with the radius that the mask leaves.
template <typename Sampler>
auto under_mask(ConstPlane plane, ConstPlane mask, double radius, Sampler sampler) {
    return [=, full_radius = fixed_radius(radius)](int x, int y) {
        const uint8_t level = mask.at(x, y);
        return level == kForeground ? plane.at(x, y) : sampler(x, y, radius_under(level, full_radius));
    };
}

}  // namespace cvdmft::blur
