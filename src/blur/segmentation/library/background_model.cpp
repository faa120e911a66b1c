#include "blur/segmentation/library/background_model.h"

#include <cmath>

#include "blur/imaging/library/pixels.h"
#include "blur/imaging/primitives.h"

namespace cvdmft::blur {
namespace {

constexpr Yuv kLeastThreshold = {10, 4, 4};

// Whether the model had to be started.
bool start_thresholds(YuvPlanes threshold) {
    if (!is_all_zero(threshold.y)) {
        return false;
    }
    for_each_pixel(threshold.y, [&](int x, int y) { set_colour(threshold, x, y, kLeastThreshold); });
    return true;
}

Yuv move_towards(Yuv from, Yuv to, double rate) {
    const int share = static_cast<int>(ClipDouble(rate, 1.0, 0.0) * 256.0);
    const auto mix = [=](int kept, int taken) { return (taken * share + kept * (256 - share) + 128) >> 8; };
    return {mix(from.y, to.y), mix(from.u, to.u), mix(from.v, to.v)};
}

void learn(BackgroundModel model, int x, int y, Yuv seen, double rate, double factor) {
    const Yuv colour = colour_at(model.colour, x, y);
    const Yuv threshold = colour_at(model.threshold, x, y);
    const Yuv change = abs_difference(seen, colour);
    if (threshold.y * factor > change.y && threshold.u * factor > change.u && threshold.v * factor > change.v) {
        const Yuv adapted = move_towards(threshold, change, rate);
        set_colour(model.colour, x, y, move_towards(colour, seen, rate));
        set_colour(model.threshold, x, y,
                   {std::max(adapted.y, kLeastThreshold.y), std::max(adapted.u, kLeastThreshold.u),
                    std::max(adapted.v, kLeastThreshold.v)});
    }
}

int codebook_distance(Yuv colour, const Codebook& codebook) {
    if (codebook.count < 1 || codebook.count > 2) {
        return codebook.count < 1 ? 255 : 0;
    }
    const int first = colour_distance(colour, codebook.means[0], 8);
    return codebook.count == 1 ? first : std::min(first, 4 * colour_distance(colour, codebook.means[1]));
}

}  // namespace

void bg_model_update(ConstYuvPlanes frame, BackgroundModel model, Plane changed, double rate, double factor) {
    start_thresholds(model.threshold);
    for_each_pixel(frame.y, [&](int x, int y) {
        const Yuv seen = colour_at(frame, x, y);
        learn(model, x, y, seen, rate, factor);
        changed.at(x, y) = colour_distance(seen, colour_at(model.colour, x, y)) < 25 ? kBackground : kForeground;
    });
}

void bg_model_update_masked(ConstYuvPlanes frame, BackgroundModel model, ConstPlane foreground, double rate,
                            double factor) {
    const bool starting = start_thresholds(model.threshold);
    for_each_pixel(frame.y, [&](int x, int y) {
        const Yuv seen = colour_at(frame, x, y);
        if (starting) {
            set_colour(model.colour, x, y, seen);
        }
        if (foreground.at(x, y) < 100) {
            learn(model, x, y, seen, rate, factor);
        }
    });
}

void bg_difference(ConstYuvPlanes frame, ConstYuvPlanes background, Plane output) {
    for_each_pixel(output, [&](int x, int y) {
        output.at(x, y) = clamp_to_byte(colour_distance(colour_at(frame, x, y), colour_at(background, x, y)));
    });
}

void bg_similarity(ConstYuvPlanes frame, BackgroundModel model, Plane output) {
    if (is_all_zero(model.threshold.y)) {
        return;
    }
    const auto likeness = [](int change, int threshold) { return std::exp(-(change / std::max(threshold, 1))); };
    for_each_pixel(output, [&](int x, int y) {
        const Yuv change = abs_difference(colour_at(frame, x, y), colour_at(model.colour, x, y));
        const Yuv threshold = colour_at(model.threshold, x, y);
        const double sum =
            likeness(change.u, threshold.u) + likeness(change.y, threshold.y) + likeness(change.v, threshold.v);
        output.at(x, y) = static_cast<uint8_t>(sum / 3.0 * 255.0);
    });
}

void codebook_similarity(ConstYuvPlanes frame, const Codebook& codebook, Plane output) {
    for_each_pixel(output, [&](int x, int y) {
        const bool on_step = x > 0 && y > 0 && std::abs(frame.y.at(x - 1, y - 1) - frame.y.at(x, y)) >= 40;
        output.at(x, y) = on_step ? 0 : clamp_to_byte(255 - codebook_distance(colour_at(frame, x, y), codebook));
    });
}

}  // namespace cvdmft::blur
