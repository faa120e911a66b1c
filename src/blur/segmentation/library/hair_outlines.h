// Other ways to find where the hair ends, with fixed levels.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// `roi_enhance_hair` with a dark level of 120.
void roi_enhance_hair_120(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, int centre_lo,
                          int centre_hi);

// Fills each row between the strongest edges that have nearly only hair, or skin in the face's width, inside them.
void roi_enhance_hair_wide(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, RoiRect face);
inline constexpr auto& roi_enhance_hair_wide_2 = roi_enhance_hair_wide;

// The same with the jumps taken out of both outlines, working away from the row that is closest to the face.
void roi_enhance_hair_smoothed(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect head, RoiRect face,
                               Scratch& scratch);

// Fills each column of `band` from its strongest edge with hair below it to the band's bottom.
void roi_hair_columns(ConstYuvPlanes picture, Plane mask, ConstPlane edges, RoiRect band);

// `hair_edge_map` with a dark level of 140 or 120; they never clear the whole mask.
void hair_edge_map_140(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face);
void hair_edge_map_120(Plane mask, ConstPlane edges, ConstPlane luma, RoiRect head, RoiRect face);

// Follows the edges from both sides to the middle of the face, whatever the luma.
void hair_edge_trace(Plane mask, ConstPlane edges, RoiRect head, RoiRect face);

}  // namespace cvdmft::blur
