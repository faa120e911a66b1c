/*
 * Works the gained difference between IR and RGB luma into `ir_diff` for the body below a head
 * box. The two contour functions leave the search for the body to shared helpers, steered by the
 * gate and a threshold, while the column functions take its shape from the head box alone, through
 * one common walk that runs down to the plane's last row. A head whose top is -1 has no
 * silhouette, so the column functions then write nothing.
 */
#include "blur/segmentation/library/body_contour_variants.h"

#include <algorithm>

#include "blur/segmentation/body_spans.h"

namespace cvdmft::blur {
namespace {

// Calls visit(x, y) at least once for every pixel of the silhouette.
template <typename Visit>
void for_each_in_silhouette(ConstPlane plane, RoiRect head, Visit visit) {
    if (head.top == -1) {
        return;
    }
    const auto down_from = [&](int row, int left, int right) {
        for_each_in_box(plane, {.top = row, .bottom = plane.height - 1, .left = left, .right = right}, visit);
    };
    // With head columns 100 to 139 the width is 40: the shoulders span columns 60 to 179 from 10
    // rows above the head's bottom, and the left slope ends at column 20, which starts 40 rows
    // below it.
    const int width = head.right - head.left + 1;
    const int left = std::max(head.left - width, 0);
    const int right = std::min(head.right + width, plane.width - 1);
    // These boxes overlap, so a visitor must give the same result when a pixel comes up again.
    down_from(head.top, head.left, head.right);
    down_from(head.bottom - width / 4, left, right);
    for (int distance = 1; distance <= width; ++distance) {
        down_from(head.bottom + distance, left - distance, left - distance);
        down_from(head.bottom + distance, right + distance, right + distance);
    }
}

}  // namespace

void find_head_contour_2(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, int threshold, int gain,
                         RoiRect head, ConstPlane offset, Scratch& scratch) {
    const IrDifference difference(ir, rgb_luma, gain);
    raise_body(
        ir_diff, [=](int x, int y) { return difference(x, y) - offset.at(x, y); }, gate, threshold, head, scratch);
}

void find_head_contour_fixed(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, Plane mask,
                             RoiRect head, Scratch& scratch) {
    constexpr int kReach = 2;
    constexpr int kThreshold = 60;
    constexpr int kGain = 13;
    const IrDifference difference(ir, rgb_luma, kGain);
    const auto level = [ir](int x, int y) -> int { return ir.at(x, y); };
    for_each_body_span(gate, head, kReach, kThreshold, level, scratch, [=](int y, RowSpan span) {
        for (int x = span.first; x <= span.last; ++x) {
            // Replaces the old value even when that was higher.
            ir_diff.at(x, y) = clamp_to_byte(difference(x, y));
        }
        // The mask takes the whole span, even where the difference is 0, because the IR level has
        // already decided what is body.
        fill_span(mask, y, span, kForeground);
    });
}

void head_column_diff(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, Plane mask, int threshold, RoiRect head) {
    constexpr int kGain = 256 / 32;
    const IrDifference difference(ir, rgb_luma, kGain);
    for_each_in_silhouette(ir, head, [=](int x, int y) {
        raise_pixel(ir_diff, x, y, difference(x, y));
        // A negative difference counts as 0, so a threshold of 10 or less marks the whole
        // silhouette.
        if (std::max(difference(x, y), 0) >= threshold - kBodyThresholdSlack) {
            mask.at(x, y) = kForeground;
        }
    });
}

void head_column_diff_2(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, RoiRect head, int gain) {
    const IrDifference difference(ir, rgb_luma, gain);
    for_each_in_silhouette(ir, head, [=](int x, int y) { raise_pixel(ir_diff, x, y, difference(x, y)); });
}

void head_column_diff_masked(ConstPlane ir, ConstPlane rgb_luma, Plane ir_diff, ConstPlane mask, RoiRect head,
                             int gain) {
    constexpr uint8_t kUnmasked = 200;
    const IrDifference difference(ir, rgb_luma, gain);
    for_each_in_silhouette(ir, head, [=](int x, int y) {
        if (mask.at(x, y) > kUnmasked) {
            raise_pixel(ir_diff, x, y, difference(x, y));
        }
    });
}

}  // namespace cvdmft::blur
