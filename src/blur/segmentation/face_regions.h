// The regions that the stages derive from the face box. They may reach past the plane: clip them before use.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

constexpr bool has_face(RoiRect roi) {
    return roi.right > 0;
}

constexpr int face_width(RoiRect roi) {
    return roi.right - roi.left;
}

constexpr int face_half_width(RoiRect roi) {
    return face_width(roi) / 2;
}

constexpr int face_centre_column(RoiRect roi) {
    return (roi.left + roi.right + 1) / 2;
}

constexpr int face_centre_row(RoiRect roi) {
    return (roi.top + roi.bottom + 1) / 2;
}

// Anything narrower is too small to outline.
constexpr bool is_head_sized(RoiRect roi) {
    return roi.top != -1 && face_half_width(roi) >= 10;
}

constexpr RoiRect with_columns(RoiRect box, int left, int right) {
    return {.top = box.top, .bottom = box.bottom, .left = left, .right = right};
}

constexpr RoiRect with_rows(RoiRect box, int top, int bottom) {
    return {.top = top, .bottom = bottom, .left = box.left, .right = box.right};
}

// As high as the face is wide, down to and including the face's top row.
constexpr RoiRect hair_band(RoiRect roi) {
    return with_rows(roi, roi.top - face_width(roi), roi.top);
}

constexpr RoiRect above_face(RoiRect roi) {
    return with_rows(roi, hair_band(roi).top, roi.top - 1);
}

constexpr RoiRect lower_face(RoiRect roi) {
    return with_rows(roi, face_centre_row(roi), roi.bottom);
}

// The face and the hair band with a margin below and at both sides.
constexpr RoiRect face_search_window(RoiRect roi) {
    const int margin = 5 * face_width(roi) / 8;
    return {.top = hair_band(roi).top,
            .bottom = roi.bottom + margin,
            .left = roi.left - margin,
            .right = roi.right + margin};
}

}  // namespace cvdmft::blur
