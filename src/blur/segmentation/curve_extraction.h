// From a head-and-shoulders mask to its outline.
#pragma once

#include "blur/imaging/row_span.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

struct OutlineSampling {
    // Where the sides are looked for.
    int lowest_row = 0;
    RowSpan columns;
    // How many sampling steps the sides begin above their lowest row.
    int skipped_steps = 0;
    int max_top_points = 0;
};

// The sampling itself, for a box that `is_head_sized`.
void sample_outline(point_list& list, ConstPlane mask, RoiRect roi, OutlineSampling sampling, Scratch& scratch);

// `extract_curve_points` with another limit for the top.
void extract_whole_outline(point_list& list, Plane mask, RoiRect roi, int max_top_points, Scratch& scratch);

// Samples up to 20 points of each side and 10 of the top. The list is left empty when the mask has too little
// around `roi`; without a box, or with one too narrow for a head, the mask is cleared as well.
void extract_curve_points(point_list& list, Plane mask, RoiRect roi, Scratch& scratch);

inline void extract_curve_points_2(point_list& list, Plane mask, RoiRect roi, Scratch& scratch) {
    extract_curve_points(list, mask, roi, scratch);
}

}  // namespace cvdmft::blur
