#include "blur/segmentation/head_ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "blur/segmentation/mask_moments.h"

namespace cvdmft::blur {
namespace {

int scaled(int length, float factor) {
    return static_cast<int>(static_cast<float>(length) * factor);
}

void follow(int& bound, int edge, float tolerance) {
    if (static_cast<float>(std::abs(edge - bound)) < tolerance) {
        bound = edge;
    }
}

// An empty row has its left edge past the right border and its right edge in column 0.
int left_edge(ConstPlane mask, int y) {
    return std::min(nonzero_span(mask, y).first, mask.width);
}

int right_edge(ConstPlane mask, int y) {
    return std::max(nonzero_span(mask, y).last, 0);
}

// A lump that was cut at the centre row goes on above it; it is cut for as long as it sticks out clearly.
void trim_upwards(Plane mask, int centre_y, RowSpan bounds) {
    constexpr int kClearOverhang = 10;
    bool right_active = right_edge(mask, centre_y) == bounds.last;
    bool left_active = left_edge(mask, centre_y) == bounds.first;
    for (int y = centre_y - 1; y > 0 && (left_active || right_active); --y) {
        if (right_edge(mask, y) > bounds.last + kClearOverhang) {
            fill_span(mask, y, {bounds.last + 1, mask.width - 1}, kBackground);
        } else {
            right_active = false;
        }
        if (left_edge(mask, y) < bounds.first - kClearOverhang) {
            fill_span(mask, y, {0, bounds.first - 1}, kBackground);
        } else {
            left_active = false;
        }
    }
}

}  // namespace

RowSpan HeadEllipse::row(int y) const {
    const int offset = std::abs(y - centre_y);
    if (offset >= half_height) {
        return {centre_x, centre_x};
    }
    const float height = static_cast<float>(offset) / static_cast<float>(half_height);
    const float reach = std::sqrt((1 - height) * (1 + height)) * static_cast<float>(half_width);
    const auto centre = static_cast<float>(centre_x);
    return {static_cast<int>(centre - reach), static_cast<int>(centre + reach)};
}

HeadEllipse ellipse_in_box(MaskBox box, float width_factor, float height_factor) {
    const int half_width = (box.right - box.left) / 2;
    const int half_height = (box.bottom - box.top) / 2;
    return {.centre_x = box.left + half_width,
            .centre_y = box.top + half_height,
            .half_width = scaled(half_width, width_factor),
            .half_height = scaled(half_height, height_factor)};
}

bool trim_row(Plane mask, int y, RowSpan outline, RowSpan& bounds, float tolerance) {
    const int right = right_edge(mask, y);
    if (right == 0) {
        return false;
    }
    if (right > outline.last && right > bounds.last) {
        fill_span(mask, y, {bounds.last + 1, right}, kBackground);
    } else {
        follow(bounds.last, right, tolerance);
    }

    const int left = left_edge(mask, y);
    if (left == mask.width) {
        return false;
    }
    if (left < outline.first && left < bounds.first) {
        fill_span(mask, y, {left, bounds.first - 1}, kBackground);
    } else {
        follow(bounds.first, left, tolerance);
    }
    return true;
}

void head_ellipse_mask(Plane mask, MaskBox box, float tolerance, float width_factor, float height_factor) {
    if (std::min({box.left, box.right, box.top, box.bottom}) < 0) {
        return;
    }
    const std::optional<MaskEllipse> fit = mask_ellipse_fit(mask);
    if (!fit) {
        return;
    }
    HeadEllipse head = ellipse_in_box(box, width_factor, height_factor);
    head.centre_x = fit->centre_x;
    head.centre_y = std::min(fit->centre_y, head.centre_y);

    RowSpan bounds = head.widest_row();
    for (int y = head.centre_y; y < mask.height; ++y) {
        if (!trim_row(mask, y, head.row(y), bounds, tolerance)) {
            break;
        }
    }
    trim_upwards(mask, head.centre_y, head.widest_row());
}

}  // namespace cvdmft::blur
