#include "blur/segmentation/body_contour.h"

#include <optional>

#include "blur/segmentation/body_spans.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

constexpr uint8_t kMinGate = 20;

// Searches from `first` in `direction` towards the centre. The mean of the columns between x and the centre reaches
// the threshold in integer division, sum / count >= threshold, exactly when sum >= threshold x count: the sums are of
// differences floored at 0, so the quotient truncates downwards, and the count is positive. `direction` turns both
// sides round for a search from the right, and in 64 bits the product cannot overflow.
std::optional<int> find_limit(const int* sums, const uint8_t* gate, int first, int centre, int direction,
                              int64_t threshold) {
    for (int x = first; x != centre; x += direction) {
        if (gate[x] >= kMinGate && (sums[centre] - sums[x]) * direction >= threshold * (centre - x) * direction) {
            return x;
        }
    }
    return std::nullopt;
}

}  // namespace

RoiRect body_band(RoiRect head, int reach, ConstPlane plane) {
    const int width = face_width(head);
    return clip_to_plane({.top = head.bottom - width / 4,
                          .bottom = plane.height - 1,
                          .left = head.left - reach * width,
                          .right = head.right + reach * width},
                         plane);
}

RowSpan find_body_span(const int* sums, const uint8_t* gate, RoiRect band, int centre, int64_t threshold) {
    const std::optional<int> left = find_limit(sums, gate, band.left, centre, kRightwards, threshold);
    const std::optional<int> right = find_limit(sums, gate, band.right, centre, kLeftwards, threshold);
    return left && right ? RowSpan{*left, *right} : RowSpan{};
}

void find_head_contour(ConstPlane ir, ConstPlane rgb_luma, ConstPlane gate, Plane ir_diff, int threshold, int gain,
                       RoiRect head, Scratch& scratch) {
    Vectorized(
        [=, &scratch] { raise_body(ir_diff, IrDifference(ir, rgb_luma, gain), gate, threshold, head, scratch); });
}

}  // namespace cvdmft::blur
