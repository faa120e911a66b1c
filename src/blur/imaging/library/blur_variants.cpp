/*
 * Blurs the background of a plane in place by computing box means on a sparse grid and
 * interpolating the rest. The means come from summed-area tables that the caller has filled
 * beforehand. The variants differ in grid step, in plain or weighted means, and in whether a table
 * bends the result or the radius, or the samples are smoothed before the gaps are filled.
 */
#include "blur/imaging/library/blur_variants.h"

#include "blur/imaging/blur_box.h"
#include "blur/imaging/library/sample_smoothing.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/sample_grid.h"

namespace cvdmft::blur {
namespace {

constexpr int kHighlightThreshold = 180;

// Fills the three pixels before the sample at `index`, which lie `stride` apart.
void fill_background_gap(Plane plane, ConstPlane mask, size_t index, size_t stride) {
    const auto fill = [=](size_t back, size_t reach) {
        const size_t at = index - back * stride;
        if (mask[at] != kForeground) {
            plane[at] = midpoint_of(plane[at - reach * stride], plane[at + reach * stride]);
        }
    };
    // The middle pixel comes first because both others read it: between samples 0 and 80 it
    // becomes 40, then its neighbours become 60 and 20. A foreground pixel keeps its value, and
    // that value still enters its neighbours' midpoints.
    fill(2, 2);
    fill(1, 1);
    fill(3, 1);
}

template <typename BoxMean>
void blur_every_fourth(Plane plane, ConstPlane mask, double radius, BoxMean mean) {
    sample_grid(plane, 4, under_mask(plane, mask, radius, two_box_sampler(plane, mean)));
    for (int y = 0; y < plane.height; y += 4) {
        const size_t row = static_cast<size_t>(y) * plane.width;
        // The gaps along this row are filled before those above it, because the vertical fill
        // reads every column of this row and of the one four rows up.
        for (int x = 4; x < plane.width; x += 4) {
            fill_background_gap(plane, mask, row + x, 1);
        }
        for (int x = 0; x < plane.width && y > 0; ++x) {
            fill_background_gap(plane, mask, row + x, plane.width);
        }
    }
}

template <typename Sampler>
void blur_and_smooth(Plane plane, ConstPlane mask, double radius, Sampler sampler, Scratch& scratch) {
    sample_grid(plane, 2, under_mask(plane, mask, radius, sampler));
    ScratchScope scope(scratch);
    // Both smoothing passes read this copy, so neither sees samples that the other has already
    // changed in the plane.
    const ConstPlane samples = scope.copy_of(plane);
    smooth_samples_across(samples, plane, 0);
    smooth_samples_down(samples, plane, 0);
    fill_between_samples(plane);
}

}  // namespace

void mask_box_blur_3(Plane plane, ConstPlane mask, ConstIntegral sums, double radius) {
    blur_every_fourth(plane, mask, radius, PlainBoxMean{sums});
}

// Both tables must be built under the same mask, or the weights would not match the values they
// divide.
void mask_box_blur_3_weighted(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums,
                              double radius) {
    blur_every_fourth(plane, mask, radius, WeightedBoxMean{value_sums, weight_sums});
}

void mask_box_blur_1_lut(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, const Lut& highlights) {
    const auto blurred = under_mask(plane, mask, radius, two_box_sampler(plane, PlainBoxMean{sums}));
    sample_grid(plane, 2, [&](int x, int y) {
        const uint8_t value = blurred(x, y);
        // The table is applied to the samples before the gaps are filled, so the pixels between
        // them interpolate lifted values and do not pass through the table themselves.
        return value > kHighlightThreshold ? highlights[value] : value;
    });
    fill_between_samples(plane);
}

void mask_box_blur_1_maplut(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, const Lut& mask_curve) {
    const auto sampler = two_box_sampler(plane, PlainBoxMean{sums});
    // The radius handed in is ignored and worked out again from the curved mask level. under_mask
    // itself still gets the mask without the curve.
    const auto with_curved_radius = [&](int x, int y, int) {
        return sampler(x, y, radius_under(mask_curve[mask.at(x, y)], fixed_radius(radius)));
    };
    sample_grid(plane, 2, under_mask(plane, mask, radius, with_curved_radius));
    fill_between_samples(plane);
}

void mask_box_blur_1_smooth(Plane plane, ConstPlane mask, ConstIntegral sums, double radius, Scratch& scratch) {
    blur_and_smooth(plane, mask, radius, two_box_sampler(plane, PlainBoxMean{sums}), scratch);
}

void mask_box_blur_2_smooth(Plane plane, ConstPlane mask, ConstIntegral value_sums, ConstIntegral weight_sums,
                            double radius, Scratch& scratch) {
    blur_and_smooth(plane, mask, radius, one_box_sampler(plane, WeightedBoxMean{value_sums, weight_sums}), scratch);
}

void fill_plane_128(Plane chroma) {
    fill_plane(chroma, kNeutralChroma);
}

}  // namespace cvdmft::blur
