/*
 * Splits a mask into sure foreground, sure background and an undecided band, and lets a watershed
 * on the picture settle the band. `marker_segment` hands `segment_with` a builder that measures
 * depth in the mask, boosts it by probability and marks the deep pixels. `flood_from_markers` then
 * combines these with a widened copy of the mask and overwrites the mask with the result. The
 * builder must therefore run first, while the mask still has its input.
 */
#include "blur/segmentation/marker_segment.h"

#include <string>

#include "blur/imaging/marker_map.h"
#include "blur/imaging/morphology.h"
#include "blur/segmentation/debug_dump.h"
#include "blur/segmentation/distance_transform.h"
#include "blur/segmentation/watershed.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

// Pixels farther than this from the mask are sure background.
constexpr int kBackgroundMargin = 10;

void add_boost(ConstPlane mask, ConstPlane probability, DepthBoost boost, PlaneView<float> distance) {
    Vectorized([=] {
        for (size_t i = 0; i < mask.size(); ++i) {
            // Gives 255 inside the mask and 0 outside, so the AND drops outside probabilities
            // without a branch. With peak 200, greatest depth 10 and weight 0.5, a probability of
            // 100 adds 2.5.
            const auto inside = static_cast<uint8_t>(-(mask[i] != 0));
            distance[i] += boost.of(probability[i] & inside);
        }
    });
}

void mark_from_depth(ConstPlane mask, PlaneView<const float> distance, float sure_depth, Plane sure) {
    Vectorized([=] {
        for (size_t i = 0; i < mask.size(); ++i) {
            const uint8_t deep = distance[i] >= sure_depth ? kForeground : kBackground;
            // The mask is tested separately because a `sure_depth` of 0 would otherwise admit
            // outside pixels of depth 0.
            sure[i] = mask[i] != 0 ? deep : kBackground;
        }
    });
}

}  // namespace

float mark_deep_pixels(ConstPlane mask, std::span<const MarkerEvidence> evidence, Plane sure, PlaneView<float> distance,
                       float ratio, Scratch& scratch) {
    distance_transform(mask, distance, scratch);
    const float greatest_depth = plane_max_f32({distance.data, distance.size()});
    // Fixed before the boosts, so evidence can lift shallow pixels over it. With a greatest depth
    // of 10 and ratio 0.5 the threshold is 5, and a pixel of depth 3 that gains 5 becomes sure.
    float sure_depth = greatest_depth * ratio;
    for (const auto& [probability, weight] : evidence) {
        const float peak = plane_max_u8({probability.data, probability.size()});
        // `DepthBoost::of` divides by the peak, so a plane without a positive value must not reach
        // it.
        if (peak > 0) {
            add_boost(mask, probability, {peak, greatest_depth, weight}, distance);
        } else if (!probability.empty()) {
            sure_depth = 0;
        }
    }
    mark_from_depth(mask, distance, sure_depth, sure);
    return greatest_depth;
}

void build_markers(ConstPlane mask, ConstPlane probability, Plane sure, PlaneView<float> distance, float ratio,
                   Scratch& scratch) {
    const MarkerEvidence evidence[] = {{probability, kProbabilityWeight}};
    mark_deep_pixels(mask, evidence, sure, distance, ratio, scratch);
}

void flood_from_markers(Plane mask, ConstPlane sure, ConstTripletPlane image, int dump_index, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane grown = scope.copy_of(mask);
    dilate(grown, kBackgroundMargin, scratch);
    const MarkerMap markers = scope.plane<int32_t>(mask.width, mask.height);
    marker_from_masks(sure, grown, markers);
    // The dump has to come before the watershed, which works on these same markers.
    if (dump_index >= 1) {
        write_marker_csv(kDebugFolder + ("MarkerOri_" + std::to_string(dump_index)) + ".csv", markers);
    }
    marker_watershed(image, markers, scratch);
    label_to_mask(markers, mask);
}

void marker_segment(Plane mask, ConstPlane probability, ConstTripletPlane image, int dump_index, Scratch& scratch) {
    segment_with(mask, image, dump_index, scratch, [&](Plane sure, PlaneView<float> distance) {
        build_markers(mask, probability, sure, distance, kSureDepthRatio, scratch);
    });
}

}  // namespace cvdmft::blur
