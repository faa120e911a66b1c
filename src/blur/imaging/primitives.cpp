#include "blur/imaging/primitives.h"

#include <cstdlib>

#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

constexpr int kDifferenceGain = 8;

}  // namespace

void add_sat(Plane plane, ConstPlane other) {
    const auto add = [](uint8_t a, uint8_t b) { return a + std::min<uint8_t>(b, 255 - a); };
    map_pixels(plane, add, plane, other);
}

void max_planes(Plane plane, ConstPlane other) {
    const auto larger = [](uint8_t a, uint8_t b) { return std::max(a, b); };
    map_pixels(plane, larger, plane, other);
}

int mean_pixels(ConstPlane plane) {
    return plane.empty() ? 0 : static_cast<int>(sum_pixels([](uint8_t value) { return value; }, plane) / plane.size());
}

bool is_all_zero(ConstPlane plane) {
    return std::ranges::all_of(plane, [](uint8_t value) { return value == 0; });
}

void abs_diff_x8(ConstPlane previous, ConstPlane current, Plane output) {
    if (is_all_zero(previous)) {
        return;
    }
    const auto difference = [](uint8_t a, uint8_t b) { return std::min(abs_difference(a, b) * kDifferenceGain, 255); };
    map_pixels(output, difference, previous, current);
}

void abs_diff_x8_norm(ConstPlane previous, ConstPlane current, Plane output) {
    if (is_all_zero(previous)) {
        return;
    }
    const int previous_mean = std::max(mean_pixels(previous), 1);
    const int current_mean = std::max(mean_pixels(current), 1);
    const auto difference = [=](int before, int now) {
        const int compensated = small_quotient(before * current_mean, previous_mean);
        return std::min(std::min(std::abs(before - now), std::abs(compensated - now)) * kDifferenceGain, 255);
    };
    map_pixels(output, difference, previous, current);
}

void mask_gain(Plane plane, int gain) {
    constexpr int kUnitGain = 32;
    if (gain < kUnitGain) {
        const auto scale = [factor = static_cast<uint8_t>(std::max(gain, 0))](uint8_t value) {
            return value * factor / kUnitGain;
        };
        map_pixels(plane, scale, plane);
    }
}

}  // namespace cvdmft::blur
