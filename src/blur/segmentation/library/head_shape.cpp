/*
 * Draws a head and shoulders outline from the proportions of a face box and fills it. The helpers
 * only mark single edge pixels, in an order that does not matter; the closing loop in
 * head_shape_mask then joins the outermost marks of each row, so it has to run after them all.
 */
#include "blur/segmentation/library/head_shape.h"

#include <cmath>

#include "blur/imaging/row_span.h"

namespace cvdmft::blur {
namespace {

// A point beside the plane counts as one on its edge, so that its row is still filled up to there.
void mark(Plane mask, int x, int y) {
    if (y >= 0 && y < mask.height) {
        mask.at(std::clamp(x, 0, mask.width - 1), y) = kForeground;
    }
}

// The rounded value at `offset` from the vertex of a parabola that has reached `end` at `reach`.
int on_parabola(double offset, double reach, int vertex, int end) {
    // The lower bound on the divisor covers a reach of 0. With vertex 20, end 60 and reach 40, an
    // offset of 20 gives 400 * 40 / 1600 + 20.5, cut to 30.
    return static_cast<int>(offset * offset * (end - vertex) / std::max(reach * reach, 1.0) + vertex + 0.5);
}

void mark_sides(Plane mask, RoiRect face, RoiRect head) {
    const int middle = (head.top + 1 + head.bottom) / 2;
    for (int y = head.top; y <= head.bottom; ++y) {
        mark(mask, on_parabola(middle - y, middle - head.top, head.left, face.left), y);
        mark(mask, on_parabola(middle - y, middle - head.top, head.right, face.right), y);
    }
}

void mark_crown(Plane mask, RoiRect face, RoiRect head, int crown_top) {
    const int middle = (head.right + 1 + head.left) / 2;
    for (int x = std::max(face.left, 0); x <= std::min(face.right, mask.width - 1); ++x) {
        mark(mask, x, on_parabola(middle - x, middle - face.left, crown_top, head.top));
    }
}

void mark_shoulders(Plane mask, RoiRect face, int half_width) {
    for (int y = std::max(face.bottom, 0); y < mask.height; ++y) {
        // The loop starts no higher than the bottom of the face, which keeps the base of the power
        // from going negative. The fifth root widens the shoulders steeply at first; they reach
        // their full 3 * half_width on each side that many rows further down.
        const double share = std::min(1.0, std::pow((y - face.bottom) / (3.0 * half_width), 0.2));
        const int spread = static_cast<int>(share * 3 * half_width);
        mark(mask, face.left - spread, y);
        mark(mask, face.right + spread, y);
    }
}

}  // namespace

void head_shape_mask(RoiRect face, Plane mask) {
    fill_plane(mask, kBackground);
    const int half_width = (face.right - face.left) / 2;
    if (face.right < 1 || half_width < 10 || mask.empty()) {
        return;
    }
    const RoiRect head = clip_to_plane(
        {face.top - 5 * half_width / 3, face.bottom + half_width, face.left - half_width, face.right + half_width},
        mask);
    mark_sides(mask, face, head);
    mark_crown(mask, face, head, std::max(face.top - 2 * half_width, 0));
    mark_shoulders(mask, face, half_width);
    for (int y = 0; y < mask.height; ++y) {
        fill_span(mask, y, nonzero_span(mask, y), kForeground);
    }
}

}  // namespace cvdmft::blur
