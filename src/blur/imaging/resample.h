// Moves planes between the frame's size and the work sizes. All grids are corner-aligned: pixel (0, 0) maps to
// (0, 0). Source and destination must not overlap.
#pragma once

#include "blur/imaging/scratch.h"
#include "imaging/plane.h"

namespace cvdmft::blur {

// Nearest neighbour, between any two sizes.
void resize_plane(ConstPlane source, Plane destination, Scratch& scratch);

// Bilinear, between any two sizes.
void scale_to_output(ConstPlane source, Plane destination, Scratch& scratch);

// The top-left sample of each 2x2 or 4x4 block. The destination has a half or a quarter of the source's width
// and height, rounded down.
void downsample2(ConstPlane source, Plane destination);
void downsample4(ConstPlane source, Plane destination);

// Twice the width and height, with the mean of its neighbours in each gap.
void upsample2(ConstPlane source, Plane destination);

}  // namespace cvdmft::blur
