#include "blur/segmentation/head_curve_fit.h"

#include <algorithm>

#include "blur/segmentation/poly_fit.h"

namespace cvdmft::blur {

std::span<const int32_t> smooth_edge(const MaskOutline& outline, std::span<const int32_t> edge, int head_bottom,
                                     ScratchScope& scope) {
    struct Band {
        size_t start;
        size_t fit_start;
        size_t fit_count;
        int degree;
    };
    const size_t length = edge.size() / 3;
    const Band bands[] = {
        {0, 0, length, 5}, {length, length, length, 5}, {2 * length, 0, outline.rows_above(head_bottom), 2}};

    // Room for the tallest outline, so that a growing one does not allocate.
    const std::span<int32_t> smoothed =
        scope.array<int32_t>(std::max<size_t>(edge.size(), kMaxFitPoints)).first(3 * length);
    std::ranges::copy(edge.first(smoothed.size()), smoothed.begin());
    for (const auto [start, fit_start, fit_count, degree] : bands) {
        curve_model model;
        if (poly_fit(model, outline.rows.subspan(fit_start, fit_count), edge.subspan(fit_start, fit_count), degree)) {
            eval_head_curve(model, outline.rows.subspan(start, length), smoothed.subspan(start, length));
        }
    }
    return smoothed;
}

void fit_head_curve(Plane mask, MaskBox head, Scratch& scratch) {
    if (head.top < 0) {
        return;
    }
    ScratchScope scope(scratch);
    const MaskOutline outline = trace_outline(mask, scope);
    const std::span<const int32_t> left = smooth_edge(outline, outline.left, head.bottom, scope);
    const std::span<const int32_t> right = smooth_edge(outline, outline.right, head.bottom, scope);

    draw_outline({outline.rows.first(left.size()), left, right}, mask);
}

}  // namespace cvdmft::blur
