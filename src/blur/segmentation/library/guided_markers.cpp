/*
 * Chooses which pixels a marker-based segmentation takes as sure foreground, with a second
 * probability plane or a head box as extra evidence. Both builders hand their evidence to
 * `mark_deep_pixels`, which fills `sure` and `distance`; the boxed one then takes back sure pixels
 * that are neither probable nor within the head's ellipse. The two segmenting functions pass a
 * builder to `segment_with` as a callback, which receives the planes to fill.
 */
#include "blur/segmentation/library/guided_markers.h"

#include "blur/segmentation/distance_transform.h"
#include "blur/segmentation/head_ellipse.h"

namespace cvdmft::blur {
namespace {

// An ellipse without area excludes nothing.
bool lies_outside(HeadEllipse head, int x, int y) {
    return head.half_width != 0 && head.half_height != 0 && !head.contains(x, y);
}

}  // namespace

void build_markers_dual(ConstPlane mask, ConstPlane probability_a, ConstPlane probability_b, Plane sure,
                        PlaneView<float> distance, float ratio, Scratch& scratch) {
    constexpr double kSecondWeight = 0.3;
    const MarkerEvidence evidence[] = {{probability_b, kProbabilityWeight}, {probability_a, kSecondWeight}};
    const bool has_both = !probability_a.empty() && !probability_b.empty();
    mark_deep_pixels(mask, has_both ? evidence : std::span<const MarkerEvidence>{}, sure, distance, ratio, scratch);
}

void build_markers_boxed(ConstPlane mask, ConstPlane probability, MaskBox box, Plane sure, PlaneView<float> distance,
                         float ratio, Scratch& scratch) {
    constexpr double kTellingBoost = 0.2;
    const MarkerEvidence evidence[] = {{probability, kProbabilityWeight}};
    // This initializer also does the marking: `mark_deep_pixels` returns the greatest depth, so it
    // has to run before the loop below, which clears some of what it marked.
    const DepthBoost boost{.peak = plane_max_u8({probability.data, probability.size()}),
                           .greatest_depth = mark_deep_pixels(mask, evidence, sure, distance, ratio, scratch),
                           .weight = kProbabilityWeight};
    const HeadEllipse head = ellipse_in_box(box, 1.0f, 2.0f);
    for (int y = 0; y < probability.height; ++y) {
        for (int x = 0; x < probability.width; ++x) {
            // A plane that is zero throughout has a peak of 0. No pixel is then probable, and the
            // ellipse alone decides what stays sure.
            const bool is_probable = boost.peak > 0 && boost.of(probability.at(x, y)) > kTellingBoost;
            if (!is_probable && lies_outside(head, x, y)) {
                sure.at(x, y) = kBackground;
            }
        }
    }
}

void marker_segment_dual(Plane mask, ConstPlane probability_a, ConstPlane probability_b, ConstTripletPlane image,
                         int dump_index, Scratch& scratch) {
    segment_with(mask, image, dump_index, scratch, [&](Plane sure, PlaneView<float> distance) {
        build_markers_dual(mask, probability_a, probability_b, sure, distance, kSureDepthRatio, scratch);
    });
}

void marker_segment_boxed(Plane mask, ConstPlane probability, MaskBox box, ConstTripletPlane image, int dump_index,
                          Scratch& scratch) {
    segment_with(mask, image, dump_index, scratch, [&](Plane sure, PlaneView<float> distance) {
        build_markers_boxed(mask, probability, box, sure, distance, kSureDepthRatio, scratch);
    });
}

}  // namespace cvdmft::blur
