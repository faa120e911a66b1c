/*
 * Turns a point list back into pixels and measures the result against a face box or a mask.
 * Drawing and the box check both reduce the list to one span per row, from the first to the last
 * column it touches, so gaps between them count as filled. The support test walks the outline's
 * pixels instead. The spans live in the caller's scratch scope and must not be used after it
 * closes.
 */
#include "blur/segmentation/curve_drawing.h"

#include <utility>

#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {
namespace {

// Coverage is counted inside the box's columns, but width from end to end, even beyond them, and
// only down to the centre row. For columns 10 to 19 and rows 0 to 9 the area is 100: at least 50
// pixels must be covered, and last minus first may be at most 18 in the upper rows.
bool outline_fits(std::span<const RowSpan> spans, RoiRect roi) {
    int covered = 0;
    int widest = 0;
    for (int y = std::max(roi.top, 0); y <= roi.bottom && y < std::ssize(spans); ++y) {
        const RowSpan span = spans[static_cast<size_t>(y)];
        covered += span.within(roi.left, roi.right).length();
        if (y <= face_centre_row(roi)) {
            widest = std::max(widest, span.length() - 1);
        }
    }
    const int area = (face_width(roi) + 1) * (roi.bottom - roi.top + 1);
    return covered >= area / 2 && widest <= 2 * face_width(roi);
}

}  // namespace

std::span<RowSpan> curve_spans(const point_list& list, int width, int height, ScratchScope& scope) {
    const std::span<RowSpan> spans = scope.array<RowSpan>(static_cast<size_t>(height));
    std::ranges::fill(spans, RowSpan{});
    rasterise_curve(list, width, height, [spans](int x, int y) { spans[static_cast<size_t>(y)].include(x); });
    return spans;
}

void fill_stretched_spans(std::span<const RowSpan> spans, Plane mask, int stretch) {
    // Beyond the plane's width every row is full or empty anyway.
    const int margin = std::clamp(stretch, -mask.width, mask.width);
    // Counts down only on rows that hold outline, so empty rows above do not use it up. A stretch
    // of -6 skips three rows; zero or more skips none.
    int rows_to_drop = -margin / 2;
    for (int y = 0; y < mask.height; ++y) {
        const RowSpan span = spans[static_cast<size_t>(y)];
        if (!span.empty() && rows_to_drop-- <= 0) {
            fill_span(mask, y, {span.first - margin, span.last + margin}, kForeground);
        }
    }
}

CurveSupport curve_support(const point_list& list, ConstPlane mask, Scratch& scratch) {
    constexpr int kReach = 5;
    ScratchScope scope(scratch);
    const Plane visited = scope.filled_plane(mask.width, mask.height);
    CurveSupport support;
    rasterise_curve(list, mask.width, mask.height, [&](int x, int y) {
        // `visited` keeps a pixel shared by two segments from counting twice.
        if (std::exchange(visited.at(x, y), kForeground) == kBackground) {
            const RowSpan beside = RowSpan{x - kReach, x + kReach}.within(0, mask.width - 1);
            const uint8_t* const first = &mask.at(beside.first, y);
            support.total += beside.length();
            support.set += static_cast<int>(std::count(first, first + beside.length(), kForeground));
        }
    });
    return support;
}

void draw_curve(const point_list& list, Plane mask, int stretch, Scratch& scratch) {
    ScratchScope scope(scratch);
    fill_plane(mask, kBackground);
    fill_stretched_spans(curve_spans(list, mask.width, mask.height, scope), mask, stretch);
}

void fill_curve_rows(RoiRect roi, point_list& list, int width, int height, Scratch& scratch) {
    ScratchScope scope(scratch);
    if (roi.bottom <= 0) {
        list.n = 0;
    } else if (!outline_fits(curve_spans(list, width, height, scope), roi)) {
        list.n = list.n_left = list.n_top = list.n_right = 0;
    }
}

bool test_curve_rows(const point_list& list, ConstPlane mask, RoiRect roi, Scratch& scratch) {
    if (!has_face(roi)) {
        return true;
    }
    const CurveSupport support = curve_support(list, mask, scratch);
    // An outline without a pixel on the plane gives 0 >= 0 and passes.
    return support.set >= support.total / 5;
}

}  // namespace cvdmft::blur
