// Looks for a whole picture, and box outlines for inspection.
#pragma once

#include "blur/imaging/colour.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// Turns the picture into its edges, in grey; edges in dark surroundings are amplified.
void edge_sketch(YuvPlanes picture, Scratch& scratch);

// Spreads the values over 0..255. A flat plane stays as it is.
void contrast_stretch(Plane plane);

// Windows are clipped at the edges, where the upper of the two middle values is taken.
void median3x3_yuv(ConstYuvPlanes picture, YuvPlanes output);

// Steps of 32, with the chroma stretched four times first.
void posterize_yuv(YuvPlanes picture);

// Draws as much of the outline as lies on the picture; nothing without a box.
void draw_box(RoiRect box, YuvPlanes picture, Yuv colour);

// For a picture four times the size of the box's grid.
void draw_box_x4(RoiRect box, YuvPlanes picture, Yuv colour);

}  // namespace cvdmft::blur
