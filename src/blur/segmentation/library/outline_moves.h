// Other ways to move an outline onto the picture. Unlike `smooth_curve` they move the end points too.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Moves the points along their rows, towards edges that have the same colours beside them from point to point.
// `wide_edges` attracts from one pixel farther than the other two. Leaves its progress in two debug files.
void smooth_curve_horizontal(point_list& list, ConstPlane edges_a, ConstPlane edges_b, ConstYuvPlanes picture,
                             ConstPlane wide_edges, Scratch& scratch);

// Moves the points along their columns, towards colour edges at the points and halfway between them.
void smooth_curve_vertical(point_list& list, ConstYuvPlanes edges, Scratch& scratch);

// When the outline lies mostly on the mask, shifts each side as a whole to where most of its points are on it.
void snap_curve_sides(point_list& list, ConstPlane mask, Scratch& scratch);

}  // namespace cvdmft::blur
