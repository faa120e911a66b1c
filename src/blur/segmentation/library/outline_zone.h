#pragma once

#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {

// How far to either side of an edge of the face box the head's outline is expected.
constexpr int outline_reach(RoiRect roi) {
    return 3 * face_half_width(roi) / 8;
}

// The face box grown to hold the outline; it may reach past the plane.
constexpr RoiRect outline_zone(RoiRect roi) {
    const int reach = outline_reach(roi);
    return {.top = roi.top - face_half_width(roi),
            .bottom = roi.bottom + reach,
            .left = roi.left - reach,
            .right = roi.right + reach};
}

}  // namespace cvdmft::blur
