// The filters that turn the foreground evidence into the depth map: 0 is background, 255 foreground.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// A box mean that never lowers a pixel of 255; the destination may be the source. Inside `box` a second pass
// widens the radius to `outer_radius`; the result says whether that ran. Takes any box and any radii.
bool depth_filter(ConstPlane source, Plane destination, int radius, int outer_radius, RoiRect box, Scratch& scratch);

inline constexpr int kDefaultDepthDivisor = 150;

// `depth` times `gain` / `divisor`, held to `reference`..255. A divisor of 0 means kDefaultDepthDivisor.
constexpr uint8_t lift_depth(uint8_t depth, uint8_t reference, int gain, int divisor) {
    const int64_t lifted = int64_t{depth} * gain / (divisor != 0 ? divisor : kDefaultDepthDivisor);
    return static_cast<uint8_t>(std::clamp<int64_t>(lifted, reference, 255));
}

// `lift_depth` on every pixel.
void depth_gain_apply(Plane depth, ConstPlane reference, int divisor, int gain);

// Lifts `depth` so that it saturates where `reference` is 255, and to at least `reference`. Traces the gain.
void depth_gain_auto(Plane depth, ConstPlane reference, int divisor);

// Edge-preserving smoothing with the plane as its own guide. `epsilon` is a variance, with 255 as the unit.
void guided_filter(Plane plane, int radius, double epsilon, Scratch& scratch);

// The same with the edges of another plane.
void guided_filter_2(Plane plane, ConstPlane guide, int radius, double epsilon, Scratch& scratch);

}  // namespace cvdmft::blur
