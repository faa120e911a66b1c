#include "blur/segmentation/library/outline_sources.h"

#include <algorithm>
#include <cmath>

#include "blur/segmentation/curve_extraction.h"
#include "blur/segmentation/library/edge_strength.h"
#include "blur/segmentation/library/outline_zone.h"

namespace cvdmft::blur {
namespace {

constexpr int kDenseTopPoints = 20;

Position onto_plane(Position point, int width, int height) {
    return {ClipInt(point.x, width - 1, 0), ClipInt(point.y, height - 1, 0)};
}

// The first maximum on the way along a row or a column.
Position strongest_edge(ConstPlane edges, Position from, Position to) {
    Position point = onto_plane(from, edges.width, edges.height);
    const Position end = onto_plane(to, edges.width, edges.height);
    Position strongest = point;
    while (point != end) {
        point = {point.x + ClipInt(end.x - point.x, 1, -1), point.y + ClipInt(end.y - point.y, 1, -1)};
        if (edges.at(point.x, point.y) > edges.at(strongest.x, strongest.y)) {
            strongest = point;
        }
    }
    return strongest;
}

Position left_side_edge(ConstPlane edges, RoiRect roi, int y) {
    return strongest_edge(edges, {roi.left - outline_reach(roi), y}, {roi.left + outline_reach(roi), y});
}

Position right_side_edge(ConstPlane edges, RoiRect roi, int y) {
    return strongest_edge(edges, {roi.right + outline_reach(roi), y}, {roi.right - outline_reach(roi), y});
}

// (0, 0) where there are no edges.
Position edge_centroid(ConstYuvPlanes edges, RoiRect box) {
    const RoiRect area = clip_to_plane(box, edges.y);
    int64_t total = 0;
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    for (int y = std::max(area.top, 1); y <= area.bottom; ++y) {
        for (int x = std::max(area.left, 1); x <= area.right; ++x) {
            const int64_t weight = colour_edge_strength(edges, x, y);
            total += weight;
            sum_x += weight * x;
            sum_y += weight * y;
        }
    }
    return total == 0 ? Position{} : Position{static_cast<int>(sum_x / total), static_cast<int>(sum_y / total)};
}

}  // namespace

void extract_curve_points_dense_top(point_list& list, Plane mask, RoiRect roi, Scratch& scratch) {
    extract_whole_outline(list, mask, roi, kDenseTopPoints, scratch);
}

void extract_curve_points_band(point_list& list, ConstPlane mask, RoiRect roi, Scratch& scratch) {
    if (!is_head_sized(roi)) {
        list.n = 0;
        return;
    }
    const int margin = 2 * face_half_width(roi);
    const OutlineSampling band{.lowest_row = roi.bottom + margin,
                               .columns = {roi.left - margin, roi.right + margin},
                               .skipped_steps = 1,
                               .max_top_points = kDenseTopPoints};
    sample_outline(list, mask, roi, band, scratch);
}

void circle_points(point_list& list, int width, int height, RoiRect roi) {
    constexpr size_t kCount = 20;
    // A shade above pi; the points on the axes truncate accordingly.
    constexpr double kHalfTurn = 3.14159265359;
    if (roi.top < 0) {
        return;
    }
    list.points.resize(std::max(list.points.size(), kCount));
    for (size_t i = 0; i < kCount; ++i) {
        const double angle = static_cast<double>(i) * kHalfTurn / (kCount / 2.0);
        const Position point{static_cast<int>(std::cos(angle) * face_width(roi) + face_centre_column(roi)),
                             static_cast<int>(std::sin(angle) * face_width(roi) + face_centre_row(roi))};
        list.points[i] = onto_plane(point, width, height);
    }
}

void edge_outline_points(point_list& list, ConstPlane side_edges, ConstPlane top_edges, RoiRect roi) {
    constexpr int kHighestSideStep = 3;
    constexpr int kRowSteps = 9;
    constexpr int kTopPoints = 6;
    list.n = 0;
    if (roi.top < 0 || roi.left < 0 || !is_head_sized(roi)) {
        return;
    }
    const RoiRect zone = clip_to_plane(outline_zone(roi), side_edges);
    const int row_step = (zone.bottom - zone.top) / kRowSteps;
    const int column_step = (zone.right - zone.left) / (kTopPoints + 2);
    for (int i = kRowSteps; i >= kHighestSideStep; --i) {
        list.append(left_side_edge(side_edges, roi, zone.top + i * row_step));
    }
    for (int i = 1; i <= kTopPoints; ++i) {
        const int x = zone.left + i * column_step;
        list.append(strongest_edge(top_edges, {x, zone.top}, {x, roi.top}));
    }
    for (int i = kHighestSideStep; i <= kRowSteps; ++i) {
        list.append(right_side_edge(side_edges, roi, zone.top + i * row_step));
    }
}

void edge_side_points(point_list& left, point_list& right, ConstPlane edges, RoiRect roi) {
    constexpr int kSidePoints = 10;
    left.n = right.n = 0;
    if (!is_head_sized(roi)) {
        return;
    }
    const RoiRect zone = clip_to_plane(outline_zone(roi), edges);
    const int row_step = (zone.bottom - zone.top) / (kSidePoints + 2);
    for (int i = 1; i <= kSidePoints; ++i) {
        left.append(left_side_edge(edges, roi, zone.top + i * row_step));
        right.append(right_side_edge(edges, roi, zone.top + i * row_step));
    }
}

void top_gap_centroids(point_list& outline, point_list& centroids, ConstYuvPlanes edges, RoiRect roi) {
    centroids.n = 0;
    if (roi.top == -1) {
        outline.n = 0;
    }
    for (int i = outline.n_left + 1; i < std::min(outline.n_left + outline.n_top, outline.n); ++i) {
        const Position from = outline.points[static_cast<size_t>(i - 1)];
        const Position to = outline.points[static_cast<size_t>(i)];
        const RoiRect gap{.top = roi.top - 3 * face_half_width(roi), .bottom = to.y - 1, .left = from.x, .right = to.x};
        if (const Position centroid = edge_centroid(edges, gap); centroid != Position{}) {
            centroids.append(centroid);
        }
    }
}

}  // namespace cvdmft::blur
