// `build_markers` and `marker_segment` with more to go by than one probability plane.
#pragma once

#include "blur/segmentation/marker_segment.h"

namespace cvdmft::blur {

// Plane B counts as in `build_markers` and plane A somewhat less; unless both are given, neither counts.
void build_markers_dual(ConstPlane mask, ConstPlane probability_a, ConstPlane probability_b, Plane sure,
                        PlaneView<float> distance, float ratio, Scratch& scratch);

// A pixel without probability is sure only inside the ellipse that is as wide as `box` and twice as high.
void build_markers_boxed(ConstPlane mask, ConstPlane probability, MaskBox box, Plane sure, PlaneView<float> distance,
                         float ratio, Scratch& scratch);

void marker_segment_dual(Plane mask, ConstPlane probability_a, ConstPlane probability_b, ConstTripletPlane image,
                         int dump_index, Scratch& scratch);

void marker_segment_boxed(Plane mask, ConstPlane probability, MaskBox box, ConstTripletPlane image, int dump_index,
                          Scratch& scratch);

}  // namespace cvdmft::blur
