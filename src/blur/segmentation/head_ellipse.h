// Trims a head-and-shoulders mask to the outline of a head.
#pragma once

#include "blur/imaging/row_span.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct HeadEllipse {
    int centre_x = 0;
    int centre_y = 0;
    int half_width = 0;
    int half_height = 0;

    RowSpan widest_row() const { return {centre_x - half_width, centre_x + half_width}; }

    // Only the centre column beyond the ellipse's ends.
    RowSpan row(int y) const;

    // With the rim. Neither half axis may be 0.
    bool contains(int x, int y) const {
        const auto share = [](int offset, int half_axis) {
            return static_cast<float>(offset * offset) / static_cast<float>(half_axis * half_axis);
        };
        return share(x - centre_x, half_width) + share(y - centre_y, half_height) <= 1.0f;
    }
};

// Around the centre of `box`, with its half axes times the factors.
HeadEllipse ellipse_in_box(MaskBox box, float width_factor, float height_factor);

// Cuts the pixels of row `y` that lie outside both `outline` and `bounds`. A bound then follows the row's edge if
// that is less than `tolerance` away. False when the row has nothing left to follow.
bool trim_row(Plane mask, int y, RowSpan outline, RowSpan& bounds, float tolerance);

// Trims from the mask's centroid, or the centre row of `box` if that lies higher, downwards; and upwards as far as
// a lump at the side reaches.
void head_ellipse_mask(Plane mask, MaskBox box, float tolerance, float width_factor, float height_factor);

}  // namespace cvdmft::blur
