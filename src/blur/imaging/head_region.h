#pragma once

#include <cstdint>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Where a head and its hair can lie around a face.
struct HeadRegion {
    int half_width = 0;  // of the face
    int margin = 0;      // beside the face
    RoiRect box;         // on the plane, down to its last row
};

HeadRegion head_region(RoiRect face, ConstPlane plane);

// A face of under 20 columns is too small to trust the mask that came with it.
void clear_if_face_is_small(Plane mask, const HeadRegion& head);

// From the first to the last pixel of 255 among `columns` of a row.
RowSpan foreground_span(const uint8_t* row, RowSpan columns);

// Sets row `y` on `span` and clears the rest of it.
void keep_only_span(Plane mask, int y, RowSpan span);

// Joins `source` into `mask` around and below the face, and leaves one solid span in each of those rows. Clears
// `source` if the face is too small to trust. False without a face, or if the spans are too wide for a head.
bool face_box_mask(RoiRect face, Plane mask, Plane source);

}  // namespace cvdmft::blur
