// From a mask to its left and right edge, and back.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// From the top, the rows of a mask that have a set pixel, with the first and the last such column.
struct MaskOutline {
    std::span<const int32_t> rows;
    std::span<const int32_t> left;
    std::span<const int32_t> right;

    size_t rows_above(int y) const;
};

MaskOutline trace_outline(ConstPlane mask, ScratchScope& scope);

// Replaces `mask` by the rows between the edges. An edge that is off the plane counts as the nearest column.
void draw_outline(const MaskOutline& outline, Plane mask);

}  // namespace cvdmft::blur
