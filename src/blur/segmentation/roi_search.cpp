#include "blur/segmentation/roi_search.h"

#include <algorithm>
#include <cstdlib>

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/row_span.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/chroma_window.h"
#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {
namespace {

bool has_jumped(RoiRect face, RoiRect previous) {
    const int travel = std::abs(face.top - previous.top) + std::abs(face.bottom - previous.bottom) +
                       std::abs(face.left - previous.left) + std::abs(face.right - previous.right);
    return travel >= face_width(previous) / 4;
}

// The extent of the moving skin in the uppermost row of `strip` that has the most of it.
RowSpan busiest_row(RoiRect strip, ConstPlane motion, ConstPlane skin) {
    const RoiRect area = clip_to_plane(strip, skin);
    RowSpan busiest;
    int most = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        RowSpan span;
        int count = 0;
        for (int x = area.left; x <= area.right; ++x) {
            if (motion.at(x, y) == kForeground && skin.at(x, y) == kForeground) {
                span.include(x);
                ++count;
            }
        }
        if (count > most) {
            most = count;
            busiest = span;
        }
    }
    return busiest;
}

// The box looks to the side on which it holds more skin, and moves by at most half its width.
int shift_after_skin(RoiRect roi, ConstPlane motion, ConstPlane skin) {
    const int half_width = face_half_width(roi);
    const int centre = face_centre_column(roi);
    if (count_foreground(skin, with_columns(roi, centre, roi.right)) >
        count_foreground(skin, with_columns(roi, roi.left, centre - 1))) {
        const RowSpan moving = busiest_row(with_columns(roi, roi.right, roi.right + 2 * half_width), motion, skin);
        return moving.empty() ? 0 : std::min(moving.last - roi.right, half_width);
    }
    const RowSpan moving = busiest_row(with_columns(roi, roi.left - 2 * half_width, roi.left), motion, skin);
    return moving.empty() ? 0 : std::max(moving.first - roi.left, -half_width);
}

}  // namespace

void skin_colour_mask(ConstYuvPlanes picture, Plane mask) {
    static constexpr ChromaWindow kTrackedSkin{.range = {85, 130, 130, 180}, .min_v_over_u = 3};
    const auto mark = [](uint8_t u, uint8_t v) { return kTrackedSkin.contains(u, v) ? kForeground : kBackground; };
    map_pixels(mask, mark, picture.u, picture.v);
}

void roi_search(RoiRect face_box, RoiRect prev_face_box, RoiRect& roi, ConstPlane motion, ConstPlane skin) {
    if (face_box.top != -1 && has_jumped(face_box, prev_face_box)) {
        roi = face_box;
    }
    if (roi.top == -1) {
        if (prev_face_box.top == -1) {
            return;
        }
        roi = prev_face_box;
    }

    const int quarter_area = face_half_width(roi) * face_half_width(roi);
    const int skin_to_stay = 12 * quarter_area / 5;
    const int skin_to_move = 4 * quarter_area / 5;
    if (count_foreground(skin, roi) >= skin_to_stay) {
        return;
    }

    const int shift = shift_after_skin(roi, motion, skin);
    const RoiRect moved = with_columns(roi, roi.left + shift, roi.right + shift);
    const int last_column = skin.width - 1;
    roi = count_foreground(skin, moved) >= skin_to_move
              ? with_columns(roi, ClipInt(moved.left, last_column, 0), ClipInt(moved.right, last_column, 0))
              : RoiRect{};
}

}  // namespace cvdmft::blur
