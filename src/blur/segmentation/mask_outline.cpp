#include "blur/segmentation/mask_outline.h"

#include <algorithm>

#include "blur/imaging/row_span.h"

namespace cvdmft::blur {

size_t MaskOutline::rows_above(int y) const {
    return static_cast<size_t>(std::ranges::lower_bound(rows, y) - rows.begin());
}

MaskOutline trace_outline(ConstPlane mask, ScratchScope& scope) {
    const auto height = static_cast<size_t>(mask.height);
    const std::span<int32_t> rows = scope.array<int32_t>(height);
    const std::span<int32_t> left = scope.array<int32_t>(height);
    const std::span<int32_t> right = scope.array<int32_t>(height);
    size_t count = 0;
    for (int y = 0; y < mask.height; ++y) {
        if (const RowSpan span = nonzero_span(mask, y); !span.empty()) {
            rows[count] = y;
            left[count] = span.first;
            right[count] = span.last;
            ++count;
        }
    }
    return {rows.first(count), left.first(count), right.first(count)};
}

void draw_outline(const MaskOutline& outline, Plane mask) {
    const auto on_plane = [&](int x) { return std::clamp(x, 0, mask.width - 1); };
    fill_plane(mask, kBackground);
    for (size_t i = 0; i < outline.rows.size(); ++i) {
        fill_span(mask, outline.rows[i], {on_plane(outline.left[i]), on_plane(outline.right[i])}, kForeground);
    }
}

}  // namespace cvdmft::blur
