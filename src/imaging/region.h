#pragma once

#include <cstdint>
#include <span>

#include "device/roi_record.h"
#include "imaging/frame.h"

namespace cvdmft {

// Scales a region from a frame of size `from` to one of size `to`; a size with a side of 0 leaves it unscaled.
// `needsTopMargin` is for the camera modules that want the top of a partial region below an eleventh of its bottom.
RoiRecord ConvertRegion(RoiRecord region, FrameSize from, FrameSize to, bool needsTopMargin);

// Whether both intervals of a record, its third and fourth field and its fifth and sixth, are not empty.
bool IsRegionValid(std::span<const int32_t, 6> record);

}  // namespace cvdmft
