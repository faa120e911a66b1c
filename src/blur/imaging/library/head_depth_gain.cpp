/*
 * Scales depth against a reference plane with a gain that depends on where the pixel lies relative
 * to a box. The hard-edged circle is the soft one with a ramp of 0. Distances stay squared
 * throughout, so no square root is needed.
 */
#include "blur/imaging/library/head_depth_gain.h"

#include <algorithm>

#include "blur/imaging/sample_grid.h"

namespace cvdmft::blur {
namespace {

constexpr int64_t square(int64_t value) {
    return value * value;
}

}  // namespace

void depth_gain_circle(Plane depth, ConstPlane reference, int divisor, int outer_gain, RoiRect box, int inner_gain) {
    depth_gain_circle_soft(depth, reference, divisor, outer_gain, box, inner_gain, 0);
}

void depth_gain_circle_soft(Plane depth, ConstPlane reference, int divisor, int outer_gain, RoiRect box, int inner_gain,
                            int ramp) {
    ramp = std::max(ramp, 0);
    // The square of half the longer side: a box of 40 by 60 gives 3600 / 4 = 900, a radius of 30.
    // The circle then sticks out past the shorter sides, hence the extra `box_contains` test.
    const int64_t rim = std::max(square(box.right - box.left), square(box.bottom - box.top)) / 4;
    const int64_t ramp_start = std::max<int64_t>(rim - ramp, 0);
    const auto gain_at = [=](int x, int y) {
        const int64_t distance = square(x - (box.left + box.right) / 2) + square(y - (box.top + box.bottom) / 2);
        if (!box_contains(box, x, y) || distance > rim) {
            return outer_gain;
        }
        const int64_t along_ramp = std::max<int64_t>(distance - ramp_start, 0);
        // The added 1 avoids a division by zero without a ramp. With ramp 99, gains 10 and 20 and
        // a pixel 50 into the ramp, the result is 10 + 50 * 10 / 100 = 15.
        return static_cast<int>(inner_gain + along_ramp * (int64_t{outer_gain} - inner_gain) / (int64_t{ramp} + 1));
    };
    sample_grid(depth, 1,
                [=](int x, int y) { return lift_depth(depth.at(x, y), reference.at(x, y), gain_at(x, y), divisor); });
}

void zero_box_outline16(PlaneView<uint16_t> plane, RoiRect box) {
    for_each_in_box(plane, box, [=](int x, int y) {
        if (y == box.top || y == box.bottom || x == box.left || x == box.right) {
            plane.at(x, y) = 0;
        }
    });
}

}  // namespace cvdmft::blur
