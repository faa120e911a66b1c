#pragma once

#include "imaging/plane.h"

namespace cvdmft::blur {

// Four times the width and height; the gaps are filled by halving twice.
void upsample4(ConstPlane source, Plane destination);

// The same, then 255 from 200 up and 0 below.
void upsample4_mask(ConstPlane source, Plane destination);

}  // namespace cvdmft::blur
