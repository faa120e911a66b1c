// Other ways to come by an outline. Boxes too narrow for a head give empty lists.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// `extract_curve_points` with up to 20 top points.
void extract_curve_points_dense_top(point_list& list, Plane mask, RoiRect roi, Scratch& scratch);

// The same within a face's width of the box, without the lowest side row and without ever clearing the mask.
void extract_curve_points_band(point_list& list, ConstPlane mask, RoiRect roi, Scratch& scratch);

// Writes 20 points of a circle whose radius is the face's width, whatever that is. Leaves `n` as it is.
void circle_points(point_list& list, int width, int height, RoiRect roi);

// 20 points on the strongest edges near the left side, the top and the right side of the face.
void edge_outline_points(point_list& list, ConstPlane side_edges, ConstPlane top_edges, RoiRect roi);

// 10 points on the strongest edges near each side of the face, from the top down.
void edge_side_points(point_list& left, point_list& right, ConstPlane edges, RoiRect roi);

// The centroid of the colour edges above each pair of neighbouring top points. Without a box both lists are emptied.
void top_gap_centroids(point_list& outline, point_list& centroids, ConstYuvPlanes edges, RoiRect roi);

}  // namespace cvdmft::blur
