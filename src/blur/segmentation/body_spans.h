// The steps of `find_head_contour`.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/row_span.h"
#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"
#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/face_regions.h"

namespace cvdmft::blur {

// The IR luma less `gain` 256ths of the colour frame's; it may be negative.
struct IrDifference {
    // Beyond this gain every difference is out of a byte's range anyway.
    static constexpr int kMaxGain = 1 << 16;

    IrDifference(ConstPlane ir_luma, ConstPlane rgb_luma, int rgb_gain)
        : ir(ir_luma), rgb(rgb_luma), gain(std::clamp(rgb_gain, -kMaxGain, kMaxGain)) {}

    int operator()(int x, int y) const { return ir.at(x, y) - rgb.at(x, y) * gain / 256; }

    ConstPlane ir;
    ConstPlane rgb;
    int gain;
};

// The body counts as lit this far below the IR foreground's threshold.
inline constexpr int64_t kBodyThresholdSlack = 10;

// From a quarter of the head's width above its bottom downwards, `reach` head widths to each side.
RoiRect body_band(RoiRect head, int reach, ConstPlane plane);

// The outermost edge of `gate` on each side of `centre` up to which a row averages at least `threshold`. `sums`
// holds the row's running sum over the band's columns.
RowSpan find_body_span(const int* sums, const uint8_t* gate, RoiRect band, int centre, int64_t threshold);

// Calls visit(y, span) for every row below the head where level(x, y), floored at 0, has such a span.
template <typename Level, typename Visit>
void for_each_body_span(ConstPlane gate, RoiRect head, int reach, int64_t threshold, Level level, Scratch& scratch,
                        Visit visit) {
    const RoiRect band = body_band(head, reach, gate);
    const int centre = face_centre_column(head);
    if (!has_face(head) || centre <= band.left || centre >= band.right) {
        return;
    }
    ScratchScope scope(scratch);
    int* const sums = scope.array<int>(gate.width).data();
    for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = band.left, sum = 0; x <= band.right; ++x) {
            sum += std::max(level(x, y), 0);
            sums[x] = sum;
        }
        if (const RowSpan span = find_body_span(sums, gate.row(y), band, centre, threshold); !span.empty()) {
            visit(y, span);
        }
    }
}

inline void raise_pixel(Plane plane, int x, int y, int value) {
    plane.at(x, y) = std::max(plane.at(x, y), clamp_to_byte(value));
}

// Raises `ir_diff` to difference(x, y) on the body and a margin beside it.
template <typename Difference>
void raise_body(Plane ir_diff, Difference difference, ConstPlane gate, int threshold, RoiRect head, Scratch& scratch) {
    constexpr int kReach = 3;
    constexpr int kMargin = 5;
    for_each_body_span(
        gate, head, kReach, threshold - kBodyThresholdSlack, difference, scratch, [=](int row, RowSpan span) {
            const RoiRect body{.top = row, .bottom = row, .left = span.first - kMargin, .right = span.last + kMargin};
            for_each_in_box(ir_diff, body, [=](int x, int y) { raise_pixel(ir_diff, x, y, difference(x, y)); });
        });
}

}  // namespace cvdmft::blur
