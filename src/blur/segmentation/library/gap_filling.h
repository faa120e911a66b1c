// Closing narrow gaps between parts of the foreground. Here 200 or more is foreground and 50 or less background.
#pragma once

#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/library/region_finder.h"

namespace cvdmft::blur {

// These fill each patch of background that hangs below foreground, spans at most 60 columns and has mostly foreground
// on both sides of its lower half. The first wants it dark and grey, like clothing; the second follows only dark
// pixels.
void fill_dark_gaps(Plane mask, ConstYuvPlanes picture, Scratch& scratch);
void fill_dark_gaps_y(Plane mask, ConstPlane luma, Scratch& scratch);
void fill_enclosed_gaps(Plane mask, Scratch& scratch);

// Row by row, fills the short runs of background that have foreground above them and well to either side.
void fill_horizontal_gaps(Plane mask, Scratch& scratch);

// Where a column of `range` holds no 255 in `mask`, takes it from `fallback`, provided that it lies between columns
// that do. `fallback` then becomes a copy of `mask`. A range that starts above the plane clears both.
void fill_mask_columns(Plane mask, Plane fallback, MaskBox range);

// Does not take the 255s of `fallback` where `reference` is below 12.
void fill_mask_columns_ref(Plane mask, Plane fallback, ConstPlane reference, MaskBox range);

// The gaps that this scan finds in a head's columns are put to no use, so it has nothing to do.
inline void head_gap_scan(ConstPlane /*mask*/, RoiRect /*head*/) {}

// A patch of background; `pixels` lasts until the finder's next region.
struct Gap {
    std::span<const Position> pixels;
    RoiRect box;
    double dark_fraction = 0;  // Only `flood_gap_dark` measures it.
};

// The first two take any background, the third only dark and the last only dark and grey pixels.
Gap flood_gap(ConstPlane mask, RegionFinder& finder, Position seed);
Gap flood_gap_dark(ConstPlane mask, ConstYuvPlanes picture, RegionFinder& finder, Position seed);
Gap flood_gap_y(ConstPlane mask, ConstPlane luma, RegionFinder& finder, Position seed);
Gap flood_dark_region(ConstPlane mask, ConstYuvPlanes picture, RegionFinder& finder, Position seed);

}  // namespace cvdmft::blur
