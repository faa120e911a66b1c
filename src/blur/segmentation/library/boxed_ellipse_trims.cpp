/*
 * Trims a head mask to an ellipse fitted to its box, going down row by row from the ellipse's
 * centre until a row ends the walk or the plane does. What one row leaves behind can serve as the
 * reference for the next, so the rows must be taken in this order. A box with a negative left edge
 * leaves the mask as it is.
 */
#include "blur/segmentation/library/boxed_ellipse_trims.h"

#include <algorithm>
#include <cstdlib>

#include "blur/segmentation/head_ellipse.h"

namespace cvdmft::blur {
namespace {

// The widening grows with the distance from the centre: with the centre at 100 and a right edge at
// 120, a positive direction moves that edge by 14 to 134. Direction 0 keeps the plain ellipse.
RowSpan turned_row(HeadEllipse head, int y, int direction) {
    constexpr double kWidening = 0.7;
    const auto widening = [&](int edge) { return static_cast<int>(std::abs(edge - head.centre_x) * kWidening); };
    const RowSpan row = head.row(y);
    return {row.first - (direction < 0 ? widening(row.first) : 0), row.last + (direction > 0 ? widening(row.last) : 0)};
}

int between(int from, int to, float fraction) {
    return static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * fraction);
}

}  // namespace

void head_ellipse_mask_boxed(Plane mask, MaskBox box, float tolerance, float width_factor, float height_factor) {
    head_ellipse_mask_turned(mask, box, 0, tolerance, width_factor, height_factor);
}

void head_ellipse_mask_turned(Plane mask, MaskBox box, int direction, float tolerance, float width_factor,
                              float height_factor) {
    if (box.left < 0) {
        return;
    }
    const HeadEllipse head = ellipse_in_box(box, width_factor, height_factor);
    RowSpan bounds = head.widest_row();
    for (int y = std::max(head.centre_y, 0); y < mask.height; ++y) {
        if (!trim_row(mask, y, turned_row(head, y, direction), bounds, tolerance)) {
            return;
        }
    }
}

void head_ellipse_blend_trim(Plane mask, MaskBox box, float fraction) {
    if (box.left < 0) {
        return;
    }
    const HeadEllipse head = ellipse_in_box(box, 1.0f, 2.0f);
    int right_reference = head.widest_row().last;
    for (int y = std::max(head.centre_y, 0); y < mask.height; ++y) {
        const RowSpan outline = head.row(y);
        const RowSpan right = nonzero_span(mask, y, {head.centre_x + 1, mask.width - 1});
        if (right.empty()) {
            return;
        }
        // With the outline at 120, a reference of 140 and a fraction of 0.25, column 125 is the
        // last one kept and the cut starts at 126. A row that fits becomes the new reference
        // instead.
        if (right.last > outline.last) {
            fill_span(mask, y, {between(outline.last, right_reference, fraction) + 1, right.last}, kBackground);
        } else {
            right_reference = right.last;
        }

        const RowSpan left = nonzero_span(mask, y, {0, head.centre_x - 1});
        if (left.empty()) {
            return;
        }
        if (left.first < outline.first) {
            fill_span(mask, y, {left.first, between(outline.first, box.left, fraction) - 1}, kBackground);
        }
    }
}

}  // namespace cvdmft::blur
