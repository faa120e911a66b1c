// Maps of how a pixel differs from its neighbours. `output` is another plane than `input`.
#pragma once

#include "imaging/plane.h"

namespace cvdmft::blur {

// The step from the upper-left neighbour. Row 0 and column 0 are not written.
void diagonal_difference(ConstPlane input, Plane output);

// In the first two rows and columns a bit for each brighter neighbour, clockwise from the upper left; elsewhere
// the diagonal difference.
void neighbour_code_map(ConstPlane input, Plane output);

}  // namespace cvdmft::blur
