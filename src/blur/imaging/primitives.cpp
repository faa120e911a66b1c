#include "blur/imaging/primitives.h"

#include <cstdlib>

#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {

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

void abs_diff_x8(ConstPlane previous, ConstPlane current, Plane output) {
    if (is_all_zero(previous)) {
        return;
    }
    const auto difference = [](uint8_t a, uint8_t b) { return amplify_difference(abs_difference(a, b)); };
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
        return amplify_difference(std::min(std::abs(before - now), std::abs(compensated - now)));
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
