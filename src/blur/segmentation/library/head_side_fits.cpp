/*
 * Reshapes the sides of a head mask with curves fitted to its edges. One entry point fits a
 * straight line to the left edge, shifts it to get an axis and redraws the mask between the
 * smoothed edge and its reflection. The other two describe a side as a parabola giving the column
 * for a row, and either redraw the side along it or only trim what sticks out. Rows down to the
 * bottom of the head box supply the parabolas, which are then applied to rows below it as well.
 */
#include "blur/segmentation/library/head_side_fits.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "blur/imaging/row_span.h"
#include "blur/segmentation/face_regions.h"
#include "blur/segmentation/head_curve_fit.h"
#include "blur/segmentation/library/quadratic_fit.h"
#include "blur/segmentation/poly_fit.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

// a * x + b * y + c = 0
struct Line {
    double a;
    double b;
    double c;
};

// Rewrites x = coeffs[0] + coeffs[1] * (y - mean) / std as a * x + b * y + c = 0, then moves the
// line to the right, at right angles to itself. The root turns the distance into units of c. An
// upright edge at column 100 with std 20 and a face width of 80 gives a = 20, b = 0, c = -2000 -
// 1040, which is an axis at column 152.
Line head_axis(const curve_model& left_edge, int face_width) {
    constexpr double kFaceWidthsToAxis = 0.65;
    const double a = left_edge.std;
    const double b = -left_edge.coeffs[1];
    const double through_edge = -b * left_edge.mean - a * left_edge.coeffs[0];
    return {a, b, through_edge - kFaceWidthsToAxis * face_width * std::sqrt(a * a + b * b)};
}

void draw_to_mirror_image(Plane mask, int from_x, int from_y, Line axis, int face_width) {
    // Signed distance to the axis, divided by the length of (a, b). For the upright axis 20 * x -
    // 3040 = 0, a point at column 100 gives -2.6 and is mirrored to column 204.
    const double offset = (axis.a * from_x + axis.b * from_y + axis.c) / (axis.a * axis.a + axis.b * axis.b);
    const double mirror_x = from_x - 2 * axis.a * offset;
    const double mirror_y = from_y - 2 * axis.b * offset;
    DbgPrint("X: %f, Y: %f, Sym_x: %f, Sym_y: %f, face_w: %d", static_cast<double>(from_x), static_cast<double>(from_y),
             mirror_x, mirror_y, face_width);
    for (int x = std::max(from_x, 0); x < mirror_x && x < mask.width; ++x) {
        // Follows the normal of the axis, so with a tilted head the stroke leaves its row and may
        // leave the plane. A point already to the right of the axis draws nothing.
        const int y = fitted_to_int(std::round(from_y + (x - from_x) * (axis.b / axis.a)));
        if (mask.contains(x, y)) {
            mask.at(x, y) = kForeground;
        }
    }
}

bool has_solid_pixels(ConstPlane mask, int y, int first_column, int more_than) {
    constexpr uint8_t kSolid = 200;
    return std::count_if(mask.row(y) + first_column, mask.row(y) + mask.width,
                         [](uint8_t pixel) { return pixel > kSolid; }) > more_than;
}

// Going from column `from` to column `to`, the first clearly set pixel that follows a clearly empty one.
std::optional<int> first_rise(ConstPlane mask, int y, int from, int to) {
    constexpr uint8_t kClearlySet = 101;
    constexpr uint8_t kClearlyEmpty = 20;
    const int step = from < to ? 1 : -1;
    // Compares direct neighbours only, so a soft edge such as 10, 60, 150 is not a rise. Neither
    // is a shape that already covers column `from`, as no empty pixel comes before it.
    for (int x = from; x != to; x += step) {
        if (mask.at(x, y) < kClearlyEmpty && mask.at(x + step, y) >= kClearlySet) {
            return x + step;
        }
    }
    return std::nullopt;
}

// The parabola through the columns that `edge_in_row` finds in the rows up to `last_row`.
template <typename FindEdge>
std::optional<Vector3> fit_side(ConstPlane mask, int last_row, FindEdge edge_in_row) {
    std::vector<int32_t> rows;
    std::vector<int32_t> columns;
    for (int y = 0; y <= std::min(last_row, mask.height - 1); ++y) {
        if (const std::optional<int> x = edge_in_row(y)) {
            rows.push_back(y);
            columns.push_back(*x);
        }
    }
    return fit_quadratic(rows, columns);
}

std::optional<Vector3> fit_rises(ConstPlane mask, int last_row, int from, int to, int more_solid_than) {
    return fit_side(mask, last_row, [=](int y) {
        return has_solid_pixels(mask, y, 0, more_solid_than) ? first_rise(mask, y, from, to) : std::nullopt;
    });
}

double column_at(const Vector3& parabola, int y) {
    return parabola[0] + parabola[1] * y + parabola[2] * y * y;
}

int rounded_column_at(const Vector3& parabola, int y, int width) {
    const int column = std::max(fitted_to_int(column_at(parabola, y) + 0.5), 0);
    return column > width ? width - 1 : column;
}

void redraw_left_side(Plane mask, int last_row, int centre) {
    constexpr int kStrayPixels = 8;
    const std::optional<Vector3> side = fit_side(mask, last_row, [mask](int y) {
        const RowSpan span = nonzero_span(mask, y);
        return span.empty() ? std::nullopt : std::optional(span.first);
    });
    // Without a fit the loop does not run and the side stays as it is. Rows with 8 or fewer solid
    // pixels are not redrawn.
    for (int y = 0; side && y < mask.height; ++y) {
        if (has_solid_pixels(mask, y, 0, kStrayPixels)) {
            const int edge = rounded_column_at(*side, y, mask.width);
            fill_span(mask, y, {0, edge - 1}, kBackground);
            fill_span(mask, y, {edge, centre - 1}, kForeground);
        }
    }
}

void redraw_right_side(Plane mask, int last_row, int centre) {
    constexpr int kStrayPixels = 5;
    const std::optional<Vector3> side = fit_rises(mask, last_row, mask.width - 1, centre, kStrayPixels);
    for (int y = 0; side && y < mask.height; ++y) {
        if (has_solid_pixels(mask, y, centre, kStrayPixels)) {
            const int edge = rounded_column_at(*side, y, mask.width);
            // The column `edge` itself keeps its value: with centre 100 and edge 150, columns 100
            // to 149 are set and those from 151 on are cleared.
            fill_span(mask, y, {centre, edge - 1}, kForeground);
            fill_span(mask, y, {edge + 1, mask.width - 1}, kBackground);
        }
    }
}

// `outwards` is -1 for the left side and 1 for the right.
int clipped_edge(int edge, const std::optional<Vector3>& side, int y, int outwards) {
    constexpr int kTolerated = 5;
    constexpr int kKept = 2;
    // Without a fit the difference is 0 and the edge stays. On the left, with the parabola at 50,
    // an edge at 40 sticks out by 10 and moves to 48, while one at 46 stays. An edge inside the
    // parabola is not moved outwards.
    const int fitted = side ? fitted_to_int(column_at(*side, y)) : edge;
    return (edge - fitted) * outwards > kTolerated ? fitted + kKept * outwards : edge;
}

}  // namespace

void fit_head_curve_sym(Plane mask, MaskBox head, Scratch& scratch) {
    ScratchScope scope(scratch);
    const MaskOutline outline = trace_outline(mask, scope);
    const size_t head_rows = outline.rows_above(head.bottom);
    curve_model left_edge;
    if (head.top < 0 || !poly_fit(left_edge, outline.rows.first(head_rows), outline.left.first(head_rows), 1)) {
        return;
    }
    const Line axis = head_axis(left_edge, face_width(head));
    DbgPrint("a: %f, b: %f, c: %f", axis.a, axis.b, axis.c);

    // Both the axis and the smoothed edge have to be ready before the mask is cleared, since they
    // derive from its old outline.
    const std::span<const int32_t> left = smooth_edge(outline, outline.left, head.bottom, scope);
    fill_plane(mask, kBackground);
    for (size_t i = 0; i < left.size(); ++i) {
        draw_to_mirror_image(mask, left[i], outline.rows[i], axis, face_width(head));
    }
}

void fit_head_sides_quad(Plane mask, MaskBox head) {
    if (head.top < 0) {
        return;
    }
    // Serves as a start column for reading rows, so it has to lie within the plane.
    const int centre = ClipInt(face_centre_column(head), mask.width - 1, 0);
    redraw_left_side(mask, head.bottom, centre);
    redraw_right_side(mask, head.bottom, centre);
}

void clip_head_sides_quad(Plane mask, MaskBox head) {
    constexpr int kStrayPixels = 10;
    if (head.top < 0) {
        return;
    }
    const int last_column = mask.width - 1;
    // Both sides are fitted before the first row changes; otherwise the second fit would see edges
    // that are already trimmed.
    const std::optional<Vector3> left = fit_rises(mask, head.bottom, 0, last_column, kStrayPixels);
    const std::optional<Vector3> right = fit_rises(mask, head.bottom, last_column, 0, kStrayPixels);
    for (int y = 0; y < mask.height; ++y) {
        if (const RowSpan span = nonzero_span(mask, y); !span.empty()) {
            const RowSpan clipped{clipped_edge(span.first, left, y, -1), clipped_edge(span.last, right, y, 1)};
            // Clearing the old span first removes what lies outside the clipped one. The fill then
            // also closes gaps within the row.
            fill_span(mask, y, span, kBackground);
            fill_span(mask, y, clipped, kForeground);
        }
    }
}

}  // namespace cvdmft::blur
