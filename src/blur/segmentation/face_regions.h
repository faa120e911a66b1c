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

// As high as the face is wide, down to and including the face's top row.
constexpr RoiRect hair_band(RoiRect roi) {
    return {.top = roi.top - face_width(roi), .bottom = roi.top, .left = roi.left, .right = roi.right};
}

constexpr RoiRect lower_face(RoiRect roi) {
    return {.top = face_centre_row(roi), .bottom = roi.bottom, .left = roi.left, .right = roi.right};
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
