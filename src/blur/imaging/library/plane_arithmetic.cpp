#include "blur/imaging/library/plane_arithmetic.h"

#include <cstdlib>
#include <functional>

namespace cvdmft::blur {
namespace {

uint8_t suppressed(int value, int brightness, int gain) {
    constexpr int kHighlight = 235;
    const int penalty = std::max(brightness - kHighlight, 0) * 255 / (255 - kHighlight);
    return static_cast<uint8_t>(std::clamp<int64_t>(value - penalty - int64_t{brightness} * gain / 256, 0, 255));
}

template <typename ValueAt>
void generate(Plane output, ValueAt value_at) {
    for (size_t i = 0; i < output.size(); ++i) {
        output[i] = value_at(i);
    }
}

}  // namespace

void highlight_suppress(ConstPlane map, ConstPlane brightness, Plane output) {
    highlight_suppress_k(map, brightness, output, 8);
}

void highlight_suppress_k(ConstPlane map, ConstPlane brightness, Plane output, int gain) {
    generate(output, [=](size_t i) { return suppressed(map[i], brightness[i], gain); });
}

void highlight_suppress_masked(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane mask, int gain) {
    generate(output, [=](size_t i) { return mask[i] < 30 ? suppressed(map[i], brightness[i], gain) : map[i]; });
}

void highlight_suppress_sub(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane extra, int gain) {
    generate(output, [=](size_t i) { return suppressed(map[i] - extra[i], brightness[i], gain); });
}

void highlight_suppress_sub_masked(ConstPlane map, ConstPlane brightness, Plane output, ConstPlane extra,
                                   ConstPlane mask, int gain) {
    generate(output,
             [=](size_t i) { return suppressed(map[i] - (mask[i] <= 200 ? extra[i] : 0), brightness[i], gain); });
}

void subtract_eighth(ConstPlane a, ConstPlane b, Plane output) {
    generate(output, [=](size_t i) { return clamp_to_byte(a[i] - b[i] / 8); });
}

void product3_shift8(Plane a, ConstPlane b, ConstPlane c) {
    generate(a, [=](size_t i) { return clamp_to_byte((a[i] * b[i] * c[i]) >> 8); });
}

void product_u8(ConstPlane a, ConstPlane b, PlaneView<uint32_t> output) {
    std::ranges::transform(a, b, output.begin(), std::multiplies<uint32_t>());
}

void product_u32(PlaneView<const uint32_t> a, PlaneView<const uint32_t> b, PlaneView<uint32_t> output) {
    std::ranges::transform(a, b, output.begin(), std::multiplies<uint32_t>());
}

void chroma_gain(Plane plane, int gain) {
    for (uint8_t& value : plane) {
        value = static_cast<uint8_t>((((value - 128) * int64_t{gain}) >> 6) + 128);
    }
}

void temporal_blend_plane(Plane plane, Plane reference) {
    constexpr int kSmallChange = 16;
    constexpr int kLargeChange = 64;
    for (size_t i = 0; i < plane.size(); ++i) {
        const int change = std::abs(plane[i] - reference[i]);
        if (change < kSmallChange) {
            plane[i] = reference[i];
        } else if (change < kLargeChange) {
            plane[i] =
                static_cast<uint8_t>(((kLargeChange - change) * reference[i] + change * plane[i]) / kLargeChange);
        } else {
            reference[i] = plane[i];
        }
    }
}

void vertical_ramp_max(Plane mask) {
    for (int y = 0; y < mask.height; ++y) {
        const auto level = static_cast<uint8_t>(255 * y / mask.height);
        std::replace_if(
            mask.row(y), mask.row(y + 1), [=](uint8_t value) { return value < level; }, level);
    }
}

int count_bright(ConstPlane mask) {
    return static_cast<int>(std::ranges::count_if(mask, [](uint8_t value) { return value >= 200; }));
}

int threshold_count(ConstPlane plane, Plane output, int threshold) {
    generate(output, [=](size_t i) { return plane[i] < threshold ? kBackground : kForeground; });
    return count_bright(output);
}

}  // namespace cvdmft::blur
