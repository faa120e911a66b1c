/*
 * Combines planes pixel by pixel: masks gate or clear values, differences and squares go to wider
 * planes, and counts or means sum up a pair. Most functions give `map_pixels` or `sum_pixels` a
 * small rule, often with the first plane as both input and output. Those that look at surroundings
 * read them from a plane other than the one they write, which must not overlap it.
 */
#include "blur/imaging/library/pixel_arithmetic.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <limits>

#include "blur/imaging/library/clipped_window.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/sample_grid.h"
#include "blur/imaging/sobel.h"

namespace cvdmft::blur {
namespace {

constexpr int kBright = 200;

// The result is strictly two-valued: an own value of 254 becomes 0, however high the other plane
// is.
void keep_mask_from(Plane mask, ConstPlane other, int lowest) {
    const auto both = [=](uint8_t own, uint8_t level) {
        return own == kForeground && level >= lowest ? kForeground : kBackground;
    };
    map_pixels(mask, both, mask, other);
}

}  // namespace

void and_masks(Plane mask, ConstPlane other) {
    keep_mask_from(mask, other, kForeground);
}

void mask_gate(Plane mask, ConstPlane gate) {
    keep_mask_from(mask, gate, 10);
}

void invert_plane(Plane plane) {
    // The complement is computed as an int, and storing it in a byte leaves 255 minus the value:
    // ~5 is -6, stored as 250.
    map_pixels(plane, std::bit_not(), plane);
}

void mul_planes(Plane plane, ConstPlane other) {
    // Adding 1 makes 255 a true full scale: 200 * 256 >> 8 stays 200, while 127 halves it to 100.
    const auto multiply = [](int a, int b) { return (b * (a + 1)) >> 8; };
    map_pixels(plane, multiply, plane, other);
}

void subtract_half(Plane plane, ConstPlane other) {
    const auto subtract = [](int a, int b) { return std::max(a - b / 2, 0); };
    map_pixels(plane, subtract, plane, other);
}

void attenuate_dark(Plane plane, ConstPlane brightness) {
    const auto attenuate = [](int value, int light) { return light < 40 ? value / 8 : value; };
    map_pixels(plane, attenuate, plane, brightness);
}

void attenuate_by_local_mean(Plane plane, ConstPlane brightness) {
    sample_grid(plane, 1, [=](int x, int y) {
        const WindowStats around = window_stats(brightness, x, y, 1, 1);
        // The window includes the pixel itself, so the count is never zero as long as `brightness`
        // covers `plane`.
        const int mean = around.sum / around.count;
        const int light = brightness.at(x, y);
        // Pixels that stand out keep their value, much darker ones drop to an eighth and the rest
        // are halved. With a mean of 60, that means 120 and up, below 30, and everything between.
        const int shift = light >= 2 * mean ? 0 : light < mean / 2 ? 3 : 1;
        return plane.at(x, y) >> shift;
    });
}

void clear_bright_unmasked(Plane plane, ConstPlane mask) {
    const auto clear = [](int value, int level) { return value > kBright && level == kBackground ? 0 : value; };
    map_pixels(plane, clear, plane, mask);
}

void clear_bright_unmasked_dark(Plane plane, ConstPlane mask, ConstPlane brightness) {
    const auto clear = [](int value, int level, int light) {
        return value > kBright && level == kBackground && light < 50 ? 0 : value;
    };
    map_pixels(plane, clear, plane, mask, brightness);
}

void diff_to_i32(ConstPlane before, ConstPlane after, PlaneView<int32_t> change) {
    // The later plane comes first, so a pixel that got brighter has a positive change, within
    // -255..255.
    map_pixels(change, std::minus(), after, before);
}

void square_u8(ConstPlane source, PlaneView<uint32_t> destination) {
    map_pixels(destination, std::multiplies(), source, source);
}

void square_u32(PlaneView<const uint32_t> source, PlaneView<uint32_t> destination) {
    // Unsigned arithmetic wraps from 65536 upwards; 65535 is the largest value whose square still
    // fits.
    map_pixels(destination, std::multiplies(), source, source);
}

void subtract_u32(PlaneView<const uint32_t> a, PlaneView<const uint32_t> b, PlaneView<uint32_t> destination) {
    // Where `b` is larger the result wraps: 3 - 5 gives 4294967294.
    map_pixels(destination, std::minus(), a, b);
}

int count_diff_pixels(ConstPlane a, ConstPlane b) {
    return static_cast<int>(sum_pixels([](uint8_t p, uint8_t q) { return abs_difference(p, q) > 10; }, a, b));
}

int count_bright_on_dark(ConstPlane bright, ConstPlane dark) {
    return static_cast<int>(sum_pixels([](int high, int low) { return high > kBright && low < 25; }, bright, dark));
}

// Any non-zero mask level counts fully, not as a weight. An empty selection gives NaN, which
// compares unequal even to itself, so callers have to test for it with `std::isnan`. The 32-bit
// sum holds 16843009 selected pixels of value 255.
float masked_mean(ConstPlane mask, ConstPlane values) {
    const uint32_t count = sum_pixels([](int level) { return level != 0; }, mask);
    const uint32_t sum = sum_pixels([](int level, int value) { return level != 0 ? value : 0; }, mask, values);
    return count == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(sum) / static_cast<float>(count);
}

void hist_equalize(ConstPlane source, Plane destination) {
    std::array<size_t, 256> histogram{};
    for (const uint8_t value : source) {
        ++histogram[value];
    }
    const size_t pixels_per_level = source.size() / 256;
    Lut levels;
    size_t below = 0;
    uint8_t level = 0;
    for (int value = 0; value < 256; ++value) {
        below += histogram[value];
        // `level` is not reset between values, so the curve never falls. With 2560 pixels there
        // are 10 to a level, and once 300 pixels are counted the level is 30. The bound of 255
        // also ends the loop for planes under 256 pixels, where `pixels_per_level` is 0.
        while (level < 255 && level * pixels_per_level < below) {
            ++level;
        }
        levels[value] = level;
    }
    // The curve is complete before the first write, so the histogram does not depend on what is
    // written.
    map_pixels(
        destination, [&](uint8_t value) { return levels[value]; }, source);
}

void sobel_gradients_norm(ConstPlane source, Plane horizontal, Plane vertical) {
    constexpr int kDarkSum = 128;
    constexpr int kDarkestSum = 16;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            // Neighbours off the plane read as 0, so a bright border shows a gradient of its own.
            const Neighbourhood around = read_neighbourhood([=](int dx, int dy) -> uint8_t {
                return source.contains(x + dx, y + dy) ? source.at(x + dx, y + dy) : 0;
            });
            const int light = std::clamp(window_stats(source, x, y, 1, 1).sum, kDarkestSum, kDarkSum);
            // The quarter is taken first and drops remainders, so a gradient of 3 vanishes even in
            // the dark. A gradient of 40 with a sum of 32 gives 10 * 128 / 32 = 40.
            horizontal.at(x, y) = clamp_to_byte(std::abs(sobel_x(around)) / 4 * kDarkSum / light);
            vertical.at(x, y) = clamp_to_byte(std::abs(sobel_y(around)) / 4 * kDarkSum / light);
        }
    }
}

}  // namespace cvdmft::blur
