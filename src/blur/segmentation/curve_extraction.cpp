/*
 * Samples the border of a mask around a face box as one open polyline: up the left side, across
 * the top and down the right side. Two scans of the mask collect candidates, side rows from the
 * bottom up and top points from left to right, and both are then thinned to evenly spaced samples.
 * The polyline depends on these scan orders. If either scan finds too little, the list stays
 * empty, since one part alone makes no outline.
 */
#include "blur/segmentation/curve_extraction.h"

#include <algorithm>
#include <span>

#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {
namespace {

constexpr int kMaxSidePoints = 20;
constexpr int kMaxTopPoints = 10;

struct SideRow {
    int y = 0;
    RowSpan span;
};

// `count` evenly spaced samples, with room for one more at each end.
struct Samples {
    int count = 0;
    size_t step = 1;

    size_t index(int number) const { return static_cast<size_t>(number) * step; }
};

// With 100 candidates and a limit of 20, the step is 100 / 22 = 4 and the count 20, so even index
// 21 * 4 = 84 exists. With 10 candidates the step is 1 and the count 8. Fewer than three give a
// count below 1, which the caller must check before using an index.
Samples spread_samples(size_t available, int max_count) {
    return {.count = std::min(static_cast<int>(available) - 2, max_count),
            .step = std::max<size_t>(available / static_cast<size_t>(max_count + 2), 1)};
}

int highest_row(RoiRect roi) {
    return std::max(roi.top - 2 * face_half_width(roi), 0);
}

// From the bottom up, the rows that fill more than a quarter of the face's columns.
std::span<const SideRow> find_side_rows(ConstPlane mask, RoiRect roi, OutlineSampling sampling, ScratchScope& scope) {
    const std::span<SideRow> rows = scope.array<SideRow>(static_cast<size_t>(mask.height));
    size_t count = 0;
    for (int y = std::min(sampling.lowest_row, mask.height - 1); y >= highest_row(roi); --y) {
        // Only the face's columns decide whether a row counts, but its span is taken from all of
        // `sampling.columns`, so hair and shoulders can lie outside the face. For a face width of
        // 100, a row needs at least 26 set pixels.
        if (count_foreground(mask, with_rows(roi, y, y)) > face_half_width(roi) / 2) {
            rows[count++] = {y, nonzero_span(mask, y, sampling.columns)};
        }
    }
    return rows.first(count);
}

// From left to right, the uppermost set pixel of each column above the face.
std::span<const Position> find_top_points(ConstPlane mask, RoiRect roi, ScratchScope& scope) {
    const int margin = face_half_width(roi) / 2;
    const RoiRect above{
        .top = highest_row(roi), .bottom = roi.top - 1, .left = roi.left - margin, .right = roi.right + margin};
    const RoiRect area = clip_to_plane(above, mask);
    const std::span<Position> points = scope.array<Position>(static_cast<size_t>(mask.width));
    size_t count = 0;
    for (int x = area.left; x <= area.right; ++x) {
        for (int y = area.top; y <= area.bottom; ++y) {
            if (mask.at(x, y) != 0) {
                // Columns without a set pixel add nothing, so neighbouring entries can be more
                // than one column apart.
                points[count++] = {x, y};
                break;
            }
        }
    }
    return points.first(count);
}

}  // namespace

void sample_outline(point_list& list, ConstPlane mask, RoiRect roi, OutlineSampling sampling, Scratch& scratch) {
    ScratchScope scope(scratch);
    const std::span<const SideRow> rows = find_side_rows(mask, roi, sampling, scope);
    const std::span<const Position> top_points = find_top_points(mask, roi, scope);
    const Samples side = spread_samples(rows.size(), kMaxSidePoints);
    const Samples top = spread_samples(top_points.size(), sampling.max_top_points);
    list.n = 0;
    if (side.count < 1 || top.count < 1) {
        return;
    }

    // The spare sample at each end leaves room for `skipped_steps` of up to 2: the last index used
    // is then `count + 1`, which is still inside `rows`.
    const auto side_row = [&](int number) { return rows[side.index(number + sampling.skipped_steps)]; };
    for (int i = 0; i < side.count; ++i) {
        list.append({side_row(i).span.first, side_row(i).y});
    }
    for (int i = 1; i <= top.count; ++i) {
        list.append(top_points[top.index(i)]);
    }
    // Runs backwards because the rows go from the bottom up and the line now has to come down.
    // Left and right use the same rows, so their points pair up.
    for (int i = side.count - 1; i >= 0; --i) {
        list.append({side_row(i).span.last, side_row(i).y});
    }
    list.n_left = list.n_right = side.count;
    list.n_top = top.count;
}

void extract_whole_outline(point_list& list, Plane mask, RoiRect roi, int max_top_points, Scratch& scratch) {
    // This is the only path that clears the mask. When the sampling finds too little, the mask
    // keeps its content.
    if (!is_head_sized(roi)) {
        list.n = 0;
        fill_plane(mask, kBackground);
        return;
    }
    const OutlineSampling whole_plane{
        .lowest_row = mask.height - 1, .columns = {0, mask.width - 1}, .max_top_points = max_top_points};
    sample_outline(list, mask, roi, whole_plane, scratch);
}

void extract_curve_points(point_list& list, Plane mask, RoiRect roi, Scratch& scratch) {
    extract_whole_outline(list, mask, roi, kMaxTopPoints, scratch);
}

}  // namespace cvdmft::blur
