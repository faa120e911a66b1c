// Raise a mask by `increment`, saturating, at the pixels of a box that have a given chroma. Nothing happens without a
// box.
#pragma once

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/chroma_window.h"

namespace cvdmft::blur {

// The chroma that differs from `u` and from `v` by less than the tolerance.
struct ChromaMatch {
    int u;
    int v;
    int tolerance;
};

void boost_colour_in_box(Plane mask, ConstPlane u, ConstPlane v, ChromaMatch match, int increment, RoiRect box);

// The chroma strictly inside `range`, and only in the circle whose diameter is the longer side of the box.
void boost_colour_in_circle(Plane mask, ConstPlane u, ConstPlane v, ChromaRange range, int increment, RoiRect box);

// Only within three pixels of what was foreground (251 or more) before the call.
void boost_colour_near_fg(Plane mask, ConstPlane u, ConstPlane v, ChromaMatch match, int increment, RoiRect box,
                          Scratch& scratch);

}  // namespace cvdmft::blur
