/*
 * Estimates where a head lies from a face box and reduces a mask to one solid run per row there.
 * face_box_mask drives the rest: it finds the region, joins the second mask in, then replaces each
 * row by its span while measuring the width beside the face. Rows outside the region keep their
 * content.
 */
#include "blur/imaging/head_region.h"

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/row_span.h"

namespace cvdmft::blur {
namespace {

constexpr int kMinFaceHalfWidth = 10;

void join_foreground(Plane mask, ConstPlane source, RoiRect box) {
    const auto join = [](uint8_t own, uint8_t other) { return other == kForeground ? kForeground : own; };
    // The column test keeps an empty box from forming a run of no or negative width.
    for (int y = box.top; y <= box.bottom && box.left <= box.right; ++y) {
        const Plane run{&mask.at(box.left, y), box.right - box.left + 1, 1};
        map_pixels(run, join, run, &source.at(box.left, y));
    }
}

}  // namespace

HeadRegion head_region(RoiRect face, ConstPlane plane) {
    // For a face over columns 100..180 with its top at 60, the half width is 40 and the margin 50,
    // so the box is columns 50..230 from row -20, before clipping.
    const int half_width = (face.right - face.left) / 2;
    const int margin = half_width * 5 / 4;
    const RoiRect box{.top = face.top - 2 * half_width,
                      .bottom = plane.height - 1,
                      .left = face.left - margin,
                      .right = face.right + margin};
    return {half_width, margin, clip_to_plane(box, plane)};
}

void clear_if_face_is_small(Plane mask, const HeadRegion& head) {
    if (head.half_width < kMinFaceHalfWidth) {
        fill_plane(mask, kBackground);
    }
}

RowSpan foreground_span(const uint8_t* row, RowSpan columns) {
    // The emptiness test comes first, so a row without foreground ends as an empty span and no
    // column outside the range is read.
    while (!columns.empty() && row[columns.first] != kForeground) {
        ++columns.first;
    }
    while (!columns.empty() && row[columns.last] != kForeground) {
        --columns.last;
    }
    return columns;
}

void keep_only_span(Plane mask, int y, RowSpan span) {
    fill_plane(row_of(mask, y), kBackground);
    fill_span(mask, y, span, kForeground);
}

bool face_box_mask(RoiRect face, Plane mask, Plane source) {
    if (face.right < 1) {
        return false;
    }
    const HeadRegion head = head_region(face, mask);
    // This must precede the join, or the distrusted pixels would already be in the mask.
    clear_if_face_is_small(source, head);
    join_foreground(mask, source, head.box);

    const int middle = (face.bottom + 1 + face.top) / 2;
    int widest = 0;
    for (int y = head.box.top; y <= head.box.bottom; ++y) {
        const RowSpan span = foreground_span(mask.row(y), {head.box.left, head.box.right});
        keep_only_span(mask, y, span);
        // Rows below the face's middle do not count, so wide shoulders there cannot fail the test.
        if (y >= face.top && y <= middle) {
            widest = std::max(widest, span.length() - 1);
        }
    }
    return widest <= 4 * head.half_width;
}

}  // namespace cvdmft::blur
