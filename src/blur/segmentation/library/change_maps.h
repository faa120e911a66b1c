// Maps that are high where either of two planes has an edge or has changed. The border is replicated.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// With 3x3 Sobel kernels.
void edge_change_map(ConstPlane a, ConstPlane b, ConstPlane previous_a, ConstPlane previous_b, Plane output);

// With 7x7 kernels, and at five eighths of the strength.
void edge_change_map_7(ConstPlane a, ConstPlane b, ConstPlane previous_a, ConstPlane previous_b, Plane output);

}  // namespace cvdmft::blur
