#pragma once

#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

// Numbers the 8-connected blobs of set pixels from 1, in the order in which a scan by rows meets them, and returns
// their count. The mask's outermost rows and columns count as unset. `labels` takes the mask's size.
int label_components(ConstPlane mask, PlaneBuffer<uint32_t>& labels);

}  // namespace cvdmft::blur
