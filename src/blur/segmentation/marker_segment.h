// Re-cuts a mask along the colour edges of the picture. An empty probability plane stands for none.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

inline constexpr int kNoMarkerDump = -1;

inline constexpr float kSureDepthRatio = 0.5f;
inline constexpr double kProbabilityWeight = 0.5;

// What a probability adds to a pixel's depth in the mask: `weight` times the greatest depth at the plane's peak.
struct DepthBoost {
    float peak = 0;
    float greatest_depth = 0;
    double weight = 0;

    float of(uint8_t probability) const {
        return static_cast<float>(static_cast<float>(probability) / peak * greatest_depth * weight);
    }
};

// A probability plane and how much it counts.
struct MarkerEvidence {
    ConstPlane probability;
    double weight = 0;
};

// Marks as `sure` the mask pixels whose depth, boosted by the evidence, reaches `ratio` of the greatest depth before
// the boosts, and returns that. `distance` receives the boosted depths. A plane of zeros tells no pixel from
// another, and makes the whole mask sure.
float mark_deep_pixels(ConstPlane mask, std::span<const MarkerEvidence> evidence, Plane sure, PlaneView<float> distance,
                       float ratio, Scratch& scratch);

void build_markers(ConstPlane mask, ConstPlane probability, Plane sure, PlaneView<float> distance, float ratio,
                   Scratch& scratch);

// Floods the band between `sure` and the far background, and leaves the foreground's share in `mask`. A
// `dump_index` of 1 or more also writes the markers to a numbered file in the debug folder.
void flood_from_markers(Plane mask, ConstPlane sure, ConstTripletPlane image, int dump_index, Scratch& scratch);

// `flood_from_markers` from the sure pixels that `build(sure, distance)` marks.
template <typename Build>
void segment_with(Plane mask, ConstTripletPlane image, int dump_index, Scratch& scratch, Build build) {
    ScratchScope scope(scratch);
    const Plane sure = scope.plane(mask.width, mask.height);
    build(sure, scope.plane<float>(mask.width, mask.height));
    flood_from_markers(mask, sure, image, dump_index, scratch);
}

void marker_segment(Plane mask, ConstPlane probability, ConstTripletPlane image, int dump_index, Scratch& scratch);

}  // namespace cvdmft::blur
