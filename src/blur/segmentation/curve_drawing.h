// From an outline back to rows of pixels.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Replaces `mask` by the filled outline, each row widened by `stretch` pixels at both ends. A negative stretch
// narrows the rows and drops half as many from the top.
void draw_curve(const point_list& list, Plane mask, int stretch, Scratch& scratch);

// Empties the list when its outline covers less than half of `roi`, or is more than twice as wide at the forehead.
void fill_curve_rows(RoiRect roi, point_list& list, int width, int height, Scratch& scratch);

// Whether a fifth of the pixels beside the outline are set in `mask`. True without a box.
bool test_curve_rows(const point_list& list, ConstPlane mask, RoiRect roi, Scratch& scratch);

}  // namespace cvdmft::blur
