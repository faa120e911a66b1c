// From an outline back to rows of pixels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>

#include "blur/imaging/row_span.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/point_list.h"

namespace cvdmft::blur {

// Calls `visit(x, y)` for the pixels of the polyline that lie on the plane. A segment leaves out its end point.
template <typename Visit>
void rasterise_curve(const point_list& list, int width, int height, Visit visit) {
    const std::span<const Position> points = list.curve();
    for (size_t i = 1; i < points.size(); ++i) {
        const Position from = points[i - 1];
        const int dx = points[i].x - from.x;
        const int dy = points[i].y - from.y;
        const int steps = std::max({std::abs(dx), std::abs(dy), 1});
        const double x_step = static_cast<double>(dx) / steps;
        const double y_step = static_cast<double>(dy) / steps;
        for (int step = 0; step < steps; ++step) {
            const int x = static_cast<int>(step * x_step + from.x);
            const int y = static_cast<int>(step * y_step + from.y);
            if (x >= 0 && x < width && y >= 0 && y < height) {
                visit(x, y);
            }
        }
    }
}

// The outline's extent in each row of a plane.
std::span<RowSpan> curve_spans(const point_list& list, int width, int height, ScratchScope& scope);

// Sets each row's span in `mask`, stretched as by `draw_curve`.
void fill_stretched_spans(std::span<const RowSpan> spans, Plane mask, int stretch);

// The pixels up to five columns from the outline, counted once for each outline pixel that they are near.
struct CurveSupport {
    int total = 0;
    int set = 0;
};

CurveSupport curve_support(const point_list& list, ConstPlane mask, Scratch& scratch);

// Replaces `mask` by the filled outline, each row widened by `stretch` pixels at both ends. A negative stretch
// narrows the rows and drops half as many from the top.
void draw_curve(const point_list& list, Plane mask, int stretch, Scratch& scratch);

// Empties the list when its outline covers less than half of `roi`, or is more than twice as wide at the forehead.
void fill_curve_rows(RoiRect roi, point_list& list, int width, int height, Scratch& scratch);

// Whether a fifth of the pixels beside the outline are set in `mask`. True without a box.
bool test_curve_rows(const point_list& list, ConstPlane mask, RoiRect roi, Scratch& scratch);

}  // namespace cvdmft::blur
