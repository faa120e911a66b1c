// Floods from a seed on the plane. A pixel with a label counts as visited.
#pragma once

#include <cstdint>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/flood_fill.h"

namespace cvdmft::blur {

// The routines of largest_blobs.h for callers without work memory.
void label_largest_blobs_alloc(Plane mask, int left, int right, int last_row);
int flood_blob_left_alloc(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle, int last_row);
int flood_blob_right_alloc(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle, int last_row);

// The same down to the bottom of the plane.
int flood_blob_left_nolimit(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle);
int flood_blob_right_nolimit(ConstPlane mask, Labels labels, uint32_t label, Position seed, int middle);

// Labels the 8-connected pixels of 175 or more, and returns their number.
int flood_label_8(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed);

// Labels the 4-connected pixels of 13 or more.
void flood_map_region(ConstPlane map, Labels labels, uint32_t label, Position seed, Scratch& scratch);

// Sets the pixels of `box` that `flood_map_region` reaches from the mask's 255s in it, unless `flag` is negative.
void grow_mask_in_box(Plane mask, ConstPlane map, RoiRect box, int flag, Scratch& scratch);

// Copies the 8-connected non-zero pixels within `tolerance` of the seed's value, but not the seed.
void grow_similar_region(ConstPlane source, Plane destination, Position seed, Labels visited, FloodQueue queue,
                         int tolerance);

// Spread the seed's value in `destination` over the 8-connected pixels within `tolerance` of the seed's; the
// first only over those of at least `level` - 10.
void grow_similar_floor(ConstPlane source, Plane destination, Position seed, Labels visited, FloodQueue queue,
                        int tolerance, int level);
void grow_similar_yuv(ConstYuvPlanes picture, Plane destination, Position seed, Labels visited, FloodQueue queue,
                      int tolerance);

}  // namespace cvdmft::blur
