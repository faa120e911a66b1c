// Routines that compare a plane with its past. The caller keeps the history, which starts as zeros.
#pragma once

#include <array>
#include <cstdint>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// `abs_diff_x8` on 32-bit planes; `previous` then becomes `current`.
void abs_diff_x8_i32(PlaneView<int32_t> previous, PlaneView<const int32_t> current, Plane output);

// 255 where the two differences add up to `threshold`, else 0; left alone while `previous_a` is all zero. Both
// previous planes then become the current ones.
void motion_mask_2(Plane previous_a, ConstPlane current_a, Plane previous_b, ConstPlane current_b, Plane output,
                   int threshold);

// The last planes pushed, newest first.
struct PlaneRing {
    std::array<Plane, 10> planes;
    int count = 0;
};

// Pushes `current`; `output` becomes the maximum of all that the ring holds.
void ring_max_push(ConstPlane current, PlaneRing& ring, Plane output);

// What each pixel has learnt of its luma while it was background.
struct BackgroundHistory {
    Plane counter;    // frames as background, capped
    Plane reference;  // the luma's resting value
    Plane deviation;  // how far the luma wanders from that
};

// Learns where the mask is below 200. Elsewhere a pixel whose luma still looks like background takes back
// `smoothed`, the more the longer it had been background.
void temporal_smooth_mask(ConstPlane luma, Plane mask, BackgroundHistory history, Plane smoothed);

// The same, but only reads `history`.
void temporal_smooth_mask_2(ConstPlane luma, Plane mask, BackgroundHistory history, Plane smoothed);

// Learns where the mask is below 100, and elsewhere fades out what shows up in long-stable background.
void temporal_fade_mask(ConstPlane luma, Plane mask, BackgroundHistory history);

// Only the fading, from a mask of 200 on; only reads `history`.
void temporal_fade_fg(ConstPlane luma, Plane mask, BackgroundHistory history);

}  // namespace cvdmft::blur
