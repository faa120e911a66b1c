// Grey-level minimum and maximum filters. Windows are clipped at the plane's edges.
#pragma once

#include "blur/imaging/scratch.h"
#include "imaging/plane.h"

namespace cvdmft::blur {

void erode3x3(Plane plane, Scratch& scratch);
void dilate3x3(Plane plane, Scratch& scratch);

// The maximum over a square window, which is what `radius` calls of `dilate3x3` give.
void dilate(Plane plane, int radius, Scratch& scratch);

// A pixel rises only to neighbours within 20 of it, so a region does not spread over a strong step.
void dilate3x3_near(Plane plane, Scratch& scratch);

// The minimum over a square window. The destination may be the source.
void window_filter(ConstPlane source, Plane destination, int radius, Scratch& scratch);

// Erodes both planes three times, then gives the regions of `mask` (above 200) that survived their extent back
// in both. Specks and thin strands stay eroded.
void grow_region(Plane mask, Plane depth, Scratch& scratch);

}  // namespace cvdmft::blur
