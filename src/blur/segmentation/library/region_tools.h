// Growing and removing connected regions. Seeds are taken row by row, and a pixel joins the first region to reach it.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Clears the 4-connected regions of 40 or more that cover less than a fortieth of the plane, where `gate` is 175 or
// more.
void remove_small_regions(Plane plane, ConstPlane gate, Scratch& scratch);

// Clears, in both planes, the 8-connected regions of 175 or more in `plane` that cover less than `percent` of it,
// unless they lie wholly inside `spared`.
void remove_small_bright_blobs(Plane plane, Plane companion, RoiRect spared, int percent, Scratch& scratch);

// From each target pixel of 20 or more, copies the connected non-zero source pixels that are like the one under the
// seed.
void grow_from_seeds(ConstPlane source, Plane target, int tolerance, Scratch& scratch);

// Spreads each seed's own value instead. Seeds and source pixels must both reach `threshold` - 10.
void grow_from_seeds_t(ConstPlane source, Plane target, int tolerance, int threshold, Scratch& scratch);

// Spreads each mask value of 40 or more over the connected pixels whose colour is like that under the seed.
void grow_similar_yuv_seeded(ConstYuvPlanes picture, Plane mask, int tolerance, Scratch& scratch);

// Turns `plane` into the mask of what is connected to the box's centre and darker than the box's mean plus 15.
// Nothing happens without a box or with an empty one.
void head_region_grow(Plane plane, RoiRect box, Scratch& scratch);

}  // namespace cvdmft::blur
