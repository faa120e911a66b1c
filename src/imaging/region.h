#pragma once

#include <cstdint>
#include <span>

#include "imaging/frame.h"

namespace cvdmft {

// The value of the camera's region-of-interest control, as it goes over the wire.
struct CameraRegion {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    uint16_t autoControls = 0;

    bool operator==(const CameraRegion&) const = default;
};
static_assert(sizeof(CameraRegion) == 10);

// Scales a region from a frame of size `from` to one of size `to`; a size with a side of 0 leaves it unscaled.
// `needsTopMargin` is for the camera modules that want the top of a partial region below an eleventh of its bottom.
CameraRegion ConvertRegion(CameraRegion region, FrameSize from, FrameSize to, bool needsTopMargin);

// Whether both intervals of a record, its third and fourth field and its fifth and sixth, are not empty.
bool IsRegionValid(std::span<const int32_t, 6> record);

}  // namespace cvdmft
