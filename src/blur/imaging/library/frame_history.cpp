/*
 * Compares planes with those of earlier frames to find changes, to hold a maximum over time, or to
 * calm a mask. The mask routines share a per-pixel model of background luma: `learn` updates it,
 * while `smooth` and `fade` consult it to lower foreground that looks like background. Where a
 * routine does both, it classifies the pixel first, then filters, then learns. State lives in the
 * caller's planes, so frames must be passed in order.
 */
#include "blur/imaging/library/frame_history.h"

#include <algorithm>
#include <cstdlib>

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/primitives.h"

namespace cvdmft::blur {
namespace {

constexpr int kSureForeground = 200;
constexpr int kLikelyForeground = 100;
constexpr int kSmoothingFrames = 16;
constexpr int kFadingFrames = 24;
constexpr int kStableFrames = 8;
constexpr int kUsualDeviations = 15;

// Clamping the difference means the value never overshoots: from 250 towards 255 with a step of 16
// it stops at 255.
void move_toward(uint8_t& value, int target, int step) {
    value = static_cast<uint8_t>(value + std::clamp(target - value, -step, step));
}

// A deviation of 0 accepts only the exact reference value, while 2 accepts luma up to 30 away.
bool looks_like_background(BackgroundHistory history, size_t i, uint8_t luma) {
    return abs_difference(luma, history.reference[i]) <= kUsualDeviations * history.deviation[i];
}

// Moves the history on by a frame; `frames` caps the counter.
void learn(ConstPlane luma, size_t i, bool background, BackgroundHistory history, int frames) {
    // Foreground takes one frame off the counter and leaves reference and deviation alone, so a
    // brief interruption does not discard what was learnt.
    if (!background) {
        move_toward(history.counter[i], 0, 1);
        return;
    }
    if (history.counter[i] == 0) {
        history.reference[i] = luma[i];
        history.deviation[i] = 0;
    } else {
        // The deviation is measured against the old reference, so it has to be updated before the
        // reference moves.
        move_toward(history.deviation[i], abs_difference(luma[i], history.reference[i]), 1);
        move_toward(history.reference[i], luma[i], 1);
    }
    history.counter[i] = static_cast<uint8_t>(std::min(history.counter[i] + 1, frames));
}

// Background feeds `smoothed`. With no history a step of 255 copies the mask at once; otherwise
// the step is a sixteenth of the gap plus 1, so even gaps below 16 close.
void smooth(ConstPlane luma, size_t i, Plane mask, BackgroundHistory history, Plane smoothed) {
    const int frames = history.counter[i];
    if (mask[i] < kSureForeground) {
        move_toward(smoothed[i], mask[i], frames == 0 ? 255 : abs_difference(mask[i], smoothed[i]) / 16 + 1);
    } else if (looks_like_background(history, i, luma[i])) {
        // The two weights add up to 16, which the shift divides out: after 12 frames, smoothed 40
        // and mask 240 give (480 + 960) >> 4 = 90. The counter must not exceed kSmoothingFrames,
        // or the mask's weight turns negative.
        mask[i] = clamp_to_byte((smoothed[i] * frames + (kSmoothingFrames - frames) * mask[i]) >> 4);
    }
}

// The factor starts at 16/16 at 8 frames, so fading sets in without a jump; it is 8/16 at 16
// frames and 0 at 24.
void fade(ConstPlane luma, size_t i, Plane mask, BackgroundHistory history, int threshold) {
    if (mask[i] >= threshold && history.counter[i] >= kStableFrames && looks_like_background(history, i, luma[i])) {
        mask[i] = clamp_to_byte(((kFadingFrames - history.counter[i]) * mask[i]) >> 4);
    }
}

}  // namespace

void abs_diff_x8_i32(PlaneView<int32_t> previous, PlaneView<const int32_t> current, Plane output) {
    if (!is_all_zero(previous)) {
        // The subtraction is done in 64 bits because two 32-bit values can differ by more than 32
        // bits hold; the cap then makes the result fit an int.
        const auto difference = [](int64_t a, int64_t b) {
            return amplify_difference(static_cast<int>(std::min<int64_t>(std::abs(a - b), 255)));
        };
        map_pixels(output, difference, previous, current);
    }
    std::ranges::copy(current, previous.begin());
}

void motion_mask_2(Plane previous_a, ConstPlane current_a, Plane previous_b, ConstPlane current_b, Plane output,
                   int threshold) {
    if (!is_all_zero(previous_a)) {
        for_each_index(output.size(), [=](size_t i) {
            const int change =
                abs_difference(previous_a[i], current_a[i]) + abs_difference(previous_b[i], current_b[i]);
            output[i] = change < threshold ? kBackground : kForeground;
        });
    }
    copy_plane(current_a, previous_a);
    copy_plane(current_b, previous_b);
}

void ring_max_push(ConstPlane current, PlaneRing& ring, Plane output) {
    // The oldest slot moves to the front and its pixels are overwritten, so no plane is allocated.
    // All ten slots need their own buffer from the first push, which already uses the last one.
    std::rotate(ring.planes.begin(), ring.planes.end() - 1, ring.planes.end());
    copy_plane(current, ring.planes.front());
    ring.count = std::min(ring.count + 1, static_cast<int>(ring.planes.size()));

    copy_plane(ring.planes.front(), output);
    for (int age = 1; age < ring.count; ++age) {
        max_planes(output, ring.planes[age]);
    }
}

void temporal_smooth_mask(ConstPlane luma, Plane mask, BackgroundHistory history, Plane smoothed) {
    for (size_t i = 0; i < mask.size(); ++i) {
        // Read before `smooth`, which may lower the mask below 200 and would make foreground be
        // learnt as background.
        const bool background = mask[i] < kSureForeground;
        smooth(luma, i, mask, history, smoothed);
        learn(luma, i, background, history, kSmoothingFrames);
    }
}

void temporal_smooth_mask_2(ConstPlane luma, Plane mask, BackgroundHistory history, Plane smoothed) {
    for (size_t i = 0; i < mask.size(); ++i) {
        smooth(luma, i, mask, history, smoothed);
    }
}

void temporal_fade_mask(ConstPlane luma, Plane mask, BackgroundHistory history) {
    for (size_t i = 0; i < mask.size(); ++i) {
        const bool background = mask[i] < kLikelyForeground;
        fade(luma, i, mask, history, kLikelyForeground);
        learn(luma, i, background, history, kFadingFrames);
    }
}

void temporal_fade_fg(ConstPlane luma, Plane mask, BackgroundHistory history) {
    for (size_t i = 0; i < mask.size(); ++i) {
        fade(luma, i, mask, history, kSureForeground);
    }
}

}  // namespace cvdmft::blur
