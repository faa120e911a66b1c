/*
 * Blurs the work planes, with a luma radius that follows the depth map. BG_Blur first blurs the
 * chroma at half size and enlarges it, then sends the luma down one of three routes, and last may
 * recolour the chroma, which has to wait for the enlarged planes. The mask-controlled blurs at
 * full size take their means from tables built beforehand, so a pass can overwrite its own plane.
 * The half-size route instead divides weighted sums by summed weights, along the rows and then
 * down the columns.
 */
#include "blur/imaging/background_blur.h"

#include <functional>

#include "blur/imaging/blur_box.h"
#include "blur/imaging/box_filter.h"
#include "blur/imaging/resample.h"
#include "blur/imaging/sample_grid.h"
#include "blur/imaging/sliding_window.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// A radius at the full work size, as the blurs at half size take it.
constexpr double kHalfSizeRadiusScale = 0.25;

// The radius at which the background's chroma gain passes through zero.
constexpr double kColourlessRadius = 20;
constexpr int kChromaGainBits = 6;

void blur_depth_weighted(Plane luma, ConstPlane depth, double radius, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Integral value_sums = scope.plane<uint32_t>(luma.width, luma.height);
    const Integral weight_sums = scope.plane<uint32_t>(luma.width, luma.height);
    weighted_integral_image(luma, depth, value_sums, weight_sums);
    mask_box_blur_2(luma, depth, value_sums, weight_sums, radius);
    // The depth map has not changed, so only the value table is rebuilt, from the once blurred
    // luma, and the weight table serves again.
    weighted_value_integral(luma, depth, value_sums);
    mask_box_blur_2(luma, depth, value_sums, weight_sums, radius);
}

void blur_at_half_size(const BlurPlanes& planes, double radius, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane luma = planes.half.y;
    const Plane twice_blurred = scope.plane(luma.width, luma.height);
    const int half_radius = static_cast<int>(radius * kHalfSizeRadiusScale);
    weighted_box_blur(luma, luma, half_radius, planes.fg_mask_half, scratch);
    weighted_box_blur(luma, twice_blurred, half_radius, planes.depth_half, scratch);
    upsample2(twice_blurred, planes.full.y);
}

void blur_plainly(Plane luma, ConstPlane depth, double radius, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Integral sums = scope.plane<uint32_t>(luma.width, luma.height);
    integral_image(luma, sums);
    mask_box_blur_1(luma, depth, sums, radius);
    // This pass ignores the depth map and softens the foreground that the first one kept; blending
    // later lays the sharp person over it.
    box_blur_plane(luma, luma, static_cast<int>(radius), scratch);
}

void blur_luma(const BlurSettings& settings, const BlurPlanes& planes, Scratch& scratch) {
    switch (settings.luma) {
    case LumaBlur::kDepthWeighted:
        return blur_depth_weighted(planes.full.y, planes.depth_full, settings.radius, scratch);
    case LumaBlur::kHalfSize:
        return blur_at_half_size(planes, settings.radius, scratch);
    case LumaBlur::kPlain:
        return blur_plainly(planes.full.y, planes.depth_full, settings.radius, scratch);
    }
}

void blur_chroma(Plane half, Plane full, double radius, Scratch& scratch) {
    box_blur_plane(half, half, static_cast<int>(radius * kHalfSizeRadiusScale + 0.5), scratch);
    upsample2(half, full);
}

// The added one keeps a window without weight from dividing by zero. At level 200 and a weight sum
// of 100 the mean is 20000 / 101, about 198.
constexpr auto kWeightedMean = [](int value_sum, int weight_sum) { return small_quotient(value_sum, weight_sum + 1); };

void weighted_mean_along_rows(PlaneView<uint16_t> weighted, ConstPlane weights, Plane destination, int radius,
                              Scratch& scratch) {
    ScratchScope scope(scratch);
    const auto value_sums = scope.plane<uint32_t>(weights.width, 1);
    const auto weight_sums = scope.plane<uint32_t>(weights.width, 1);
    for (int y = 0; y < weights.height; ++y) {
        sum_along_row(row_of(weighted, y), radius, value_sums);
        sum_along_row(row_of(weights, y), radius, weight_sums);
        map_pixels(row_of(destination, y), kWeightedMean, value_sums, weight_sums);
    }
}

void weighted_mean_down_columns(PlaneView<uint16_t> weighted, ConstPlane weights, Plane destination, int radius,
                                Scratch& scratch) {
    ScratchScope scope(scratch);
    const auto weight_sums = scope.plane<uint32_t>(weights.width, weights.height);
    // The weight sums of all rows are stored first, because sum_down_columns hands over one row at
    // a time, and each callback of the second run needs the weights that belong to its row.
    sum_down_columns(weights, radius, scratch, [=](int y, auto sums) { std::ranges::copy(sums, weight_sums.row(y)); });
    sum_down_columns(weighted, radius, scratch, [=](int y, auto value_sums) {
        map_pixels(row_of(destination, y), kWeightedMean, value_sums, row_of(weight_sums, y));
    });
}

}  // namespace

void BG_Blur(const BlurSettings& settings, const BlurPlanes& planes, Scratch& scratch) {
    blur_chroma(planes.half.u, planes.full.u, settings.radius, scratch);
    blur_chroma(planes.half.v, planes.full.v, settings.radius, scratch);
    DbgPrint("<xxx> VAG EN");

    DbgPrint("<xxx> Y Blur");
    blur_luma(settings, planes, scratch);

    if (settings.recolour_background) {
        constexpr int kUnitGain = 1 << kChromaGainBits;
        // A radius of 50 gives 64 - 160 = -96, and a negative gain moves chroma to the other side
        // of neutral. A radius of 20 gives 0, and a radius of 0 the unit gain of 64.
        const int gain = kUnitGain - static_cast<int>(settings.radius * kUnitGain / kColourlessRadius);
        mask_chroma_gain(planes.full.u, planes.depth_full, gain);
        mask_chroma_gain(planes.full.v, planes.depth_full, gain);
    }
}

void mask_box_blur_1(Plane plane, ConstPlane mask, ConstIntegral sums, double radius) {
    // With a radius of 50 and a mask of 128, the fixed-point radius is 127 * 6400 >> 8 = 3175, or
    // 24 whole pixels and 103/128. The box reaching 25 pixels then counts 103 parts of 128, and
    // the one reaching 24 counts 25.
    sample_grid(plane, 2, under_mask(plane, mask, radius, two_box_sampler(plane, PlainBoxMean{sums})));
    fill_between_samples(plane);
}

void mask_box_blur_2(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums, double radius) {
    const WeightedBoxMean mean{value_sums, weight_sums};
    sample_grid(plane, 2, under_mask(plane, mask, radius, one_box_sampler(plane, mean)));
    fill_from_samples(plane);
}

void weighted_box_blur(ConstPlane source, Plane destination, int radius, ConstPlane mask, Scratch& scratch) {
    radius = bounded_radius(radius, source);
    ScratchScope scope(scratch);
    const Plane weights = scope.plane(source.width, source.height);
    const auto weighted = scope.plane<uint16_t>(source.width, source.height);
    const auto weight = [](uint8_t level) { return mask_weight(level); };
    map_pixels(weights, weight, mask);

    // The products are taken before the destination is first written, which is what lets it be the
    // source. They reach at most 255 * 255 = 65025 and so fit 16 bits.
    map_pixels(weighted, std::multiplies(), source, weights);
    weighted_mean_along_rows(weighted, weights, destination, radius, scratch);
    // The row means have their weights divided out, so they are weighted anew for the columns.
    map_pixels(weighted, std::multiplies(), destination, weights);
    weighted_mean_down_columns(weighted, weights, destination, radius, scratch);
}

void mask_chroma_gain(Plane chroma, ConstPlane mask, int gain) {
    const auto recolour = [=](uint8_t value, uint8_t level) {
        // With a gain of -96, a value of 140 becomes (12 * -96 >> 6) + 128 = 110. A level of 0
        // then yields 110 * 255 >> 8 = 109, and a level of 255 yields 139, close to the original.
        const auto scaled = static_cast<uint8_t>((((value - 128) * gain) >> kChromaGainBits) + 128);
        return (scaled * (255 - level) + level * value) >> 8;
    };
    map_pixels(chroma, recolour, chroma, mask);
}

}  // namespace cvdmft::blur
