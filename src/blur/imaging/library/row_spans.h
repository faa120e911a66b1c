// Relatives of `face_box_mask`, which close each row of a mask into one span.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Sets `destination` between the outermost pixels of 255 in each row of `source`, and clears nothing.
void fill_row_spans(ConstPlane source, Plane destination);

// `face_box_mask` without its verdict.
void face_box_span(RoiRect face, Plane mask, Plane source);

// Walks outward from the middle of each row of the head, across gaps that are short for their distance, and sets
// the mask between the farthest pixels of 200 or more. A gap lies below 100 in `mask` and in `gate`. Clears
// `source` if the face is too small to trust.
void head_row_extend(RoiRect face, Plane mask, Plane source, ConstPlane gate);

// Reaches further down, takes as a gap only what also differs in colour from the middle of the row, and clears
// the rest of each row.
void head_row_extend_colour(RoiRect face, Plane mask, Plane source, ConstPlane gate, ConstYuvPlanes picture);

}  // namespace cvdmft::blur
