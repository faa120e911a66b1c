/*
 * Smooths depth evidence with box means, amplifies it through a lookup table, and refits it to the
 * edges of a guide. Temporaries come from the caller's Scratch, and the three jobs share no other
 * state. In the guided filter, window moments lead to one line per window, the lines are averaged,
 * and the averaged line maps the guide to the output.
 */
#include "blur/imaging/depth_map.h"

#include <functional>

#include "blur/imaging/box_filter.h"
#include "blur/imaging/lut.h"
#include "blur/imaging/primitives.h"
#include "blur/imaging/sliding_window.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// With the default divisor the reference foreground's mean depth becomes 400, well past saturation.
constexpr int64_t kDepthGainTarget = 60000;
// Reached when the reference foreground's mean depth is 60 or less, since 60000 / 60 = 1000.
constexpr int64_t kMaxDepthGain = 1000;

struct ForegroundKeepingMean {
    explicit ForegroundKeepingMean(int pixel_count) : count(pixel_count) {}
    uint8_t operator()(int sum, uint8_t centre) const {
        // OR with 255 gives 255 whatever the mean is, and OR with 0 leaves the mean as it is.
        return static_cast<uint8_t>(small_quotient(sum, count)) | (centre == kForeground ? kForeground : 0);
    }

    int count;
};

// The windows are clipped at the box's edges, as if it were a plane of its own.
void filter_box(Plane plane, RoiRect box, int radius, Scratch& scratch) {
    if (is_empty(box)) {
        return;
    }
    ScratchScope scope(scratch);
    // The box's edges are inclusive, hence the + 1: columns 10..19 make a cut 10 wide.
    const Plane cut = scope.plane(box.right - box.left + 1, box.bottom - box.top + 1);
    for (int y = 0; y < cut.height; ++y) {
        std::copy_n(&plane.at(box.left, box.top + y), cut.width, cut.row(y));
    }
    separable_mean<ForegroundKeepingMean>(ConstPlane(cut), cut, radius, scratch);
    for (int y = 0; y < cut.height; ++y) {
        std::copy_n(cut.row(y), cut.width, &plane.at(box.left, box.top + y));
    }
}

using Moments = PlaneView<uint32_t>;

// The result is a view into the caller's scope, so it must not be used after that scope ends.
Moments local_mean(ConstPlane plane, int radius, ScratchScope& scope, Scratch& scratch) {
    const Moments mean = scope.plane<uint32_t>(plane.width, plane.height);
    box_mean_u8(plane, mean, radius, scratch);
    return mean;
}

// Products reach 255 * 255 = 65025, so the 2^31 limit of box_mean_u32 holds for window sides up to
// 33025 pixels.
Moments local_mean_product(ConstPlane a, ConstPlane b, int radius, ScratchScope& scope, Scratch& scratch) {
    const Moments mean = scope.plane<uint32_t>(a.width, a.height);
    map_pixels(mean, std::multiplies(), a, b);
    box_mean_u32(mean, mean, radius, scratch);
    return mean;
}

// The best line from the guide to the input in the window around each pixel.
struct LinearFit {
    PlaneView<double> slope;
    PlaneView<double> offset;
};

void fit_to_guide(ConstPlane input, ConstPlane guide, int radius, double epsilon, LinearFit fit, Scratch& scratch) {
    ScratchScope scope(scratch);
    // With the plane as its own guide the covariance equals the variance, so two of the four box
    // means can be reused.
    const bool own_guide = input.data == guide.data;
    const Moments guide_mean = local_mean(guide, radius, scope, scratch);
    const Moments guide_square = local_mean_product(guide, guide, radius, scope, scratch);
    const Moments input_mean = own_guide ? guide_mean : local_mean(input, radius, scope, scratch);
    const Moments product = own_guide ? guide_square : local_mean_product(guide, input, radius, scope, scratch);

    // The truncated means can leave a variance just below 0; this floor keeps the divisor away from 0.
    constexpr double kMinDamping = 4;
    const double damping = std::max(epsilon * 255 * 255, kMinDamping);
    for_each_index(input.size(), [=](size_t i) {
        const int mean_guide = static_cast<int>(guide_mean[i]);
        const int mean_input = static_cast<int>(input_mean[i]);
        const int variance = static_cast<int>(guide_square[i]) - mean_guide * mean_guide;
        const int covariance = static_cast<int>(product[i]) - mean_guide * mean_input;
        // With epsilon 0.01 the damping is 650.25. A self-guided window of variance 0 gets slope 0
        // and becomes its mean, while one of variance 6500 gets about 0.91 and keeps its edge.
        const double slope = covariance / (variance + damping);
        fit.slope[i] = slope;
        fit.offset[i] = mean_input - slope * mean_guide;
    });
}

}  // namespace

bool depth_filter(ConstPlane source, Plane destination, int radius, int outer_radius, RoiRect box, Scratch& scratch) {
    radius = std::max(radius, 0);
    separable_mean<ForegroundKeepingMean>(source, destination, radius, scratch);
    if (box.top == -1 || outer_radius <= radius) {
        return false;
    }
    // Two box means in a row add their reach, so the second pass needs just the difference: radii
    // 3 and 8 give a pass of 3, then one of 5.
    filter_box(destination, clip_to_plane(box, destination), outer_radius - radius, scratch);
    return true;
}

void depth_gain_apply(Plane depth, ConstPlane reference, int divisor, int gain) {
    Lut lifted;
    for (int level = 0; level < 256; ++level) {
        // The reference differs from pixel to pixel and cannot enter a table of 256 levels, so 0
        // stands in here and max_planes applies the real floor afterwards.
        lifted[level] = lift_depth(static_cast<uint8_t>(level), 0, gain, divisor);
    }
    ApplyLut(depth, lifted);
    max_planes(depth, reference);
}

void depth_gain_auto(Plane depth, ConstPlane reference, int divisor) {
    const int64_t count = sum_pixels([](uint8_t level) { return level == kForeground; }, reference);
    const int64_t sum =
        sum_pixels([](uint8_t level, uint8_t value) { return level == kForeground ? value : 0; }, reference, depth);
    const int64_t wanted = count * kDepthGainTarget / std::max<int64_t>(sum, 1);
    // The quotient is 0 only if the reference has no pixel of 255, and the gain then cancels the
    // default divisor. A mean depth of 100 gives 600, which at divisor 150 takes level 63 to 252
    // and 64 to 255.
    const int gain = wanted == 0 ? kDefaultDepthDivisor : static_cast<int>(std::min(wanted, kMaxDepthGain));
    DbgPrint("DEPTH GAIN : %d\n", gain);
    depth_gain_apply(depth, reference, divisor, gain);
}

void guided_filter(Plane plane, int radius, double epsilon, Scratch& scratch) {
    guided_filter_2(plane, plane, radius, epsilon, scratch);
}

void guided_filter_2(Plane plane, ConstPlane guide, int radius, double epsilon, Scratch& scratch) {
    ScratchScope scope(scratch);
    const LinearFit fit{scope.plane<double>(plane.width, plane.height), scope.plane<double>(plane.width, plane.height)};
    fit_to_guide(plane, guide, radius, epsilon, fit, scratch);
    // Neighbouring windows give different lines for one pixel, so the lines are averaged before
    // use.
    box_mean_f64(fit.slope, fit.slope, radius, scratch);
    box_mean_f64(fit.offset, fit.offset, radius, scratch);

    const auto apply = [](uint8_t value, double slope, double offset) {
        return clamp_to_byte(static_cast<int>(value * slope + offset));
    };
    // The plane is overwritten last, after the fit has read it, which lets the guide be the plane
    // itself.
    map_pixels(plane, apply, guide, fit.slope, fit.offset);
}

}  // namespace cvdmft::blur
