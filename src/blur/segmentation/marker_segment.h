// Re-cuts a mask along the colour edges of the picture.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/triplets.h"

namespace cvdmft::blur {

inline constexpr int kNoMarkerDump = -1;

// Marks as `sure` the mask pixels whose depth in the mask reaches `ratio` of the greatest. A `probability` plane,
// unless it is empty, adds up to half of the greatest depth; `distance` receives the sums.
void build_markers(ConstPlane mask, ConstPlane probability, Plane sure, PlaneView<float> distance, float ratio,
                   Scratch& scratch);

// Floods the band between the sure foreground and the far background, and leaves the foreground's share in `mask`.
// A `dump_index` of 1 or more also writes the markers to a numbered file in the folder for temporary files.
void marker_segment(Plane mask, ConstPlane probability, ConstTripletPlane image, int dump_index, Scratch& scratch);

}  // namespace cvdmft::blur
