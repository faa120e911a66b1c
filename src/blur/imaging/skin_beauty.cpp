#include "blur/imaging/skin_beauty.h"

#include <functional>

#include "blur/imaging/colour.h"
#include "blur/imaging/sliding_window.h"

namespace cvdmft::blur {
namespace {

constexpr int kSmoothingRadius = 10;

// At this variance a pixel keeps half of its distance from the local mean.
constexpr double kDetailVariance = 256.0;

constexpr uint8_t smoothed(int luma, int mean, int mean_square) {
    const double weight = (mean_square - mean * mean) + 1.0;
    return clamp_to_byte(static_cast<int>((luma - mean) * weight / (weight + kDetailVariance) + mean + 0.5));
}

}  // namespace

void skin_beauty(Yuy2Frame frame, Scratch& scratch) {
    ScratchScope scope(scratch);
    const auto frame_plane = [&] { return scope.plane(frame.width, frame.height); };
    const YuvPlanes planes{frame_plane(), frame_plane(), frame_plane()};
    split_yuy2(frame, planes);
    skin_smooth_planes(planes.y, planes.u, planes.v, skin_gamma_lut(), scratch);
    yuy2_put_y(planes.y, frame);
}

void skin_smooth_planes(Plane luma, ConstPlane u, ConstPlane v, const Lut& curve, Scratch& scratch) {
    ApplyLut(luma, curve);

    ScratchScope scope(scratch);
    const Plane mean = scope.plane(luma.width, luma.height);
    const auto mean_square = scope.plane<uint32_t>(luma.width, luma.height);
    skin_box_mean(luma, mean, kSmoothingRadius, scratch);
    skin_box_mean_sq(luma, mean_square, kSmoothingRadius, scratch);

    for_each_index(luma.size(), [=](size_t i) {
        const int change = smoothed(luma[i], mean[i], static_cast<int>(mean_square[i])) - luma[i];
        luma[i] = static_cast<uint8_t>(luma[i] + change * is_skin_colour(luma[i], u[i], v[i]));
    });
}

void skin_box_mean_sq(ConstPlane source, PlaneView<uint32_t> destination, int radius, Scratch& scratch) {
    map_pixels(destination, std::multiplies(), source, source);
    separable_mean<TableMean>(destination, destination, radius, scratch);
}

}  // namespace cvdmft::blur
