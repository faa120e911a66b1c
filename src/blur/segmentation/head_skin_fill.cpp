#include "blur/segmentation/head_skin_fill.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "blur/imaging/colour_sum.h"
#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/head_colours.h"

namespace cvdmft::blur {
namespace {

constexpr int kRampSteps = 64;
constexpr int kFaintestSkin = 40;
constexpr int kChromaTolerance = 2;
constexpr int kLumaTolerance = 25;

// By relative distance from the centre; 0 where the ramp is too faint to count.
std::array<uint8_t, kRampSteps> ramp_values(SkinRamp ramp) {
    // The settings come from the tuning file; this bound keeps the product below in range.
    constexpr int kLimit = 1 << 14;
    const int radius = std::clamp(ramp.radius, -kLimit, kLimit);
    const int high = std::clamp(ramp.high, -kLimit, kLimit);
    const int low = std::clamp(ramp.low, -kLimit, kLimit);

    std::array<uint8_t, kRampSteps> values{};
    for (int step = 0; step < kRampSteps; ++step) {
        const int value = step <= radius ? high : high + (step - radius) * (low - high) / (kRampSteps - radius);
        values[step] = value >= kFaintestSkin ? clamp_to_byte(value) : 0;
    }
    return values;
}

// Black with no chroma, which matches no skin, if the box holds none.
Yuv mean_skin_colour(ConstYuvPlanes picture, RoiRect box) {
    const auto is_skin = [=](int x, int y) { return is_clear_skin(picture.u.at(x, y), picture.v.at(x, y)); };
    return sum_colours(picture, box, is_skin).mean();
}

bool chroma_matches(int chroma, int mean) {
    return std::abs(chroma - mean) <= kChromaTolerance && (chroma >= kNeutralChroma) == (mean >= kNeutralChroma);
}

bool matches(Yuv colour, Yuv mean) {
    return chroma_matches(colour.u, mean.u) && chroma_matches(colour.v, mean.v) &&
           std::abs(colour.y - mean.y) <= kLumaTolerance;
}

}  // namespace

RoiRect skin_window(RoiRect prev_head) {
    const int width = prev_head.right - prev_head.left;
    return {.top = prev_head.top - width,
            .bottom = prev_head.bottom + width / 4,
            .left = prev_head.left - width / 4,
            .right = prev_head.right + width / 4};
}

void head_skin_fill(Plane mask, ConstYuvPlanes picture, RoiRect head, int scale, RoiRect prev_head, SkinRamp ramp) {
    if (head.top == -1 || prev_head.top == -1) {
        return;
    }
    const Yuv mean = mean_skin_colour(picture, prev_head);
    const auto values = ramp_values(ramp);
    const HeadDisc disc(head, scale);
    for_each_in_disc(mask, skin_window(prev_head), disc, [&](int x, int y) {
        const Yuv colour = colour_at(picture, x, y);
        if (mask.at(x, y) != kForeground && kSkinChroma.contains(colour.u, colour.v) && colour.v > colour.u) {
            const uint8_t value =
                matches(colour, mean) ? kForeground : values[disc.relative_distance(x, y, kRampSteps)];
            mask.at(x, y) = std::max(mask.at(x, y), value);
        }
    });
}

}  // namespace cvdmft::blur
