/*
 * Mixes planes under a mask or an alpha, as variants of one per-pixel blend. The full-size forms
 * visit each pixel once. The half forms blend a grid of samples in the output plane and then
 * interpolate between them, so the filling step must come after the blending. The picture-wide
 * functions run the same mix on Y, U and V with one shared mask.
 */
#include "blur/imaging/library/blend_variants.h"

#include "blur/imaging/library/sample_smoothing.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/sample_grid.h"

namespace cvdmft::blur {
namespace {

constexpr int kHighlightThreshold = 200;

// Alpha 0 returns the base exactly, but 255 leaves it a weight of 1/256: overlay 255 over base 0
// gives 65025 >> 8 = 254.
constexpr auto kOverlay = [](int base, int overlay, int alpha) {
    return ((256 - alpha) * base + overlay * alpha) >> 8;
};

template <typename Mix>
void for_each_plane(ConstYuvPlanes processed, ConstYuvPlanes sharp, YuvPlanes output, Mix mix) {
    mix(processed.y, sharp.y, output.y);
    mix(processed.u, sharp.u, output.u);
    mix(processed.v, sharp.v, output.v);
}

void blend_samples(ConstPlane processed, ConstPlane sharp, ConstPlane mask, Plane output, Blender blender) {
    sample_grid(output, 2, [=](int x, int y) { return blender(processed.at(x, y), sharp.at(x, y), mask.at(x, y)); });
}

}  // namespace

void blend_plane(Plane plane, ConstPlane overlay, ConstPlane alpha) {
    map_pixels(plane, kOverlay, plane, overlay, alpha);
}

void blend_plane_lut(Plane plane, ConstPlane overlay, ConstPlane alpha, const Lut& highlights) {
    blend_plane(plane, overlay, alpha);
    // The lift looks at the blended value, so bright pixels with an alpha of 0 go through the
    // table too; 200 itself stays as it is.
    const auto lift = [&](uint8_t value) { return value > kHighlightThreshold ? highlights[value] : value; };
    map_pixels(plane, lift, plane);
}

void blend_plane_maplut(Plane plane, ConstPlane overlay, ConstPlane alpha, const Lut& alpha_curve) {
    const auto mix = [&](uint8_t base, uint8_t over, uint8_t level) {
        // The curve changes the weight and not the colours: where it maps a level to 0, the plane
        // keeps its pixel.
        return kOverlay(base, over, alpha_curve[level]);
    };
    map_pixels(plane, mix, plane, overlay, alpha);
}

void switch_fg_bg(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output) {
    for_each_plane(processed, sharp, output, [=](ConstPlane behind, ConstPlane front, Plane result) {
        map_pixels(result, kSharpIfForeground, behind, front, mask);
    });
}

void blend_fg_bg_half(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                      BlendRamp ramp) {
    blend_fg_bg_2_half(processed, sharp, mask, output, ramp, kFullFade);
}

void blend_fg_bg_2_half(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                        BlendRamp ramp, int fade) {
    for_each_plane(processed, sharp, output, [=](ConstPlane behind, ConstPlane front, Plane result) {
        blend_samples(behind, front, mask, result, Blender(ramp, fade, /*rounded=*/false));
        fill_from_samples(result);
    });
}

void blend_fg_bg_half_smooth(ConstYuvPlanes processed, ConstYuvPlanes sharp, ConstPlane mask, YuvPlanes output,
                             BlendRamp ramp, Scratch& scratch) {
    for_each_plane(processed, sharp, output, [&](ConstPlane behind, ConstPlane front, Plane result) {
        blend_samples(behind, front, mask, result, Blender(ramp, kFullFade, /*rounded=*/false));
        ScratchScope scope(scratch);
        // A second plane keeps each pass from reading samples it has already smoothed. The first
        // pass writes here and the second goes back into the result, so both directions add up:
        // samples 10, 20, 50 in a line weigh in as (10 + 40 + 50) / 4 = 25.
        const Plane across = scope.copy_of(result);
        smooth_samples_across(result, across, 2);
        smooth_samples_down(across, result, 2);
        fill_between_samples(result);
        repeat_last_row(result);
    });
}

void pack_yuy2_alpha(ConstYuvPlanes planes, ConstPlane alpha, Yuy2Frame frame) {
    for_each_index(frame.pixel_count(), [=](size_t i) {
        const double weight = alpha[i] / 255.0;
        frame.pixel(i)[0] = static_cast<uint8_t>(planes.y[i] * weight);
        // Even pixels carry U and odd ones V. Chroma is scaled towards 0 and not towards its
        // neutral 128, so a neutral 128 under alpha 128 becomes 64.
        frame.pixel(i)[1] = static_cast<uint8_t>((i % 2 == 0 ? planes.u[i] : planes.v[i]) * weight);
    });
}

void dodge_blend(ConstPlane source, Plane destination) {
    // The + 1 avoids a division by zero at base 0. Light 100 gives 200 over base 127, stays 100
    // over base 255, and saturates over base 0.
    const auto dodge = [](int light, int base) { return std::min((255 - base) * light / (base + 1) + light, 255); };
    map_pixels(destination, dodge, source, destination);
}

}  // namespace cvdmft::blur
