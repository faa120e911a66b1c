// Adds the skin of a head without hair to the foreground mask.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The value that skin gets: `high` out to `radius` (in 64ths of the disc's squared radius), then falling towards
// `low` at the rim.
struct SkinRamp {
    int radius = 0;
    int high = 0;
    int low = 0;
};

// Raises the mask on the skin-coloured pixels of the disc around `head`, whose squared radius is scaled by
// `scale` / 64. Pixels of the mean skin colour of `prev_head` become 255. The caller picks the ramp of its effect.
void head_skin_fill(Plane mask, ConstYuvPlanes picture, RoiRect head, int scale, RoiRect prev_head, SkinRamp ramp);

// Where `head_skin_fill` looks for skin; it may reach past the plane.
RoiRect skin_window(RoiRect prev_head);

}  // namespace cvdmft::blur
