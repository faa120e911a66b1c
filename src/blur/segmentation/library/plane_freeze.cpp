/*
 * Holds back or renews picture content by measuring how far pixels differ from a reference. One
 * judge compares the number of changed pixels in and around a block with the size of that window;
 * the other weighs a pixel's own change and the mean change around it. Each public routine hands
 * one of these judges a change measure over its planes, then restores, saves or copies pixels by
 * the verdict. Saved planes and references carry state from one call to the next.
 */
#include "blur/segmentation/library/plane_freeze.h"

#include "blur/imaging/integral_image.h"
#include "blur/imaging/library/pixels.h"

namespace cvdmft::blur {
namespace {

constexpr int kBlockCount = kFreezeBlocksPerSide * kFreezeBlocksPerSide;
constexpr int kHoldCalls = 3;

// Sides are rounded up so that eight blocks cover the plane: a width of 100 gives blocks of 13,
// and the last one spans columns 91 to 103, past the edge at 99.
RoiRect block_of(ConstPlane plane, int index) {
    const int width = (plane.width + kFreezeBlocksPerSide - 1) / kFreezeBlocksPerSide;
    const int height = (plane.height + kFreezeBlocksPerSide - 1) / kFreezeBlocksPerSide;
    const int top = index / kFreezeBlocksPerSide * height;
    const int left = index % kFreezeBlocksPerSide * width;
    return {top, top + height - 1, left, left + width - 1};
}

template <typename ChangeAt>
bool block_has_changed(ConstPlane plane, RoiRect block, ChangeAt change_at) {
    // The margin is half the block's width in both directions. On a 640 x 360 plane a block is 80
    // x 45, an inner block's window is 160 x 125 or 20000 pixels, and 50 changed pixels are
    // enough.
    const int margin = (block.right - block.left + 1) / 2;
    const RoiRect window{block.top - margin, block.bottom + margin, block.left - margin, block.right + margin};
    const int changed = count_pixels(plane, window, [&](int x, int y) { return change_at(x, y) >= 10; });
    return changed >= count_pixels(plane, window, any_pixel) / 400;
}

// A pixel is quiet while its own change and `scale` times its window's mean change are below their limits.
struct QuietLimits {
    int pixel;
    uint32_t mean;
    uint32_t scale = 1;
};

// Calls `act(x, y, quiet)` for every pixel. Changes are cut to a byte, which still breaks every limit in use.
template <typename ChangeAt, typename Act>
void judge_pixels(ConstPlane plane, QuietLimits limits, Scratch& scratch, ChangeAt change_at, Act act) {
    ScratchScope scope(scratch);
    const Plane changes = scope.plane(plane.width, plane.height);
    const Integral sums = scope.plane<uint32_t>(plane.width, plane.height);
    // All changes are measured before the first `act`, because `act` may overwrite the planes that
    // `change_at` reads. In a single pass, pixels would be judged by neighbours already altered.
    for_each_pixel(plane, [&](int x, int y) { changes.at(x, y) = clamp_to_byte(change_at(x, y)); });
    integral_image(changes, sums);
    for_each_pixel(plane, [&](int x, int y) {
        const auto [top, bottom, left, right] = clip_to_plane({y - 4, y + 5, x - 4, x + 5}, plane);
        const auto area = static_cast<uint32_t>((bottom - top + 1) * (right - left + 1));
        // Multiplying before dividing keeps fractions of the mean. With a scale of 8 and a limit
        // of 15, a full window of 100 pixels passes at a sum of 187 (1496 / 100 = 14) but not at
        // 188 (1504 / 100 = 15).
        const uint32_t mean = limits.scale * box_sum(sums, left - 1, right, top - 1, bottom) / area;
        act(x, y, mean < limits.mean && changes.at(x, y) < limits.pixel);
    });
}

// The lambda holds views, not pixels, so it sees whatever has been written by the time it is
// called.
auto change_of(HeldPlane plane) {
    return [=](int x, int y) { return std::abs(plane.current.at(x, y) - plane.saved.at(x, y)); };
}

auto change_of(ConstYuvPlanes picture, ConstYuvPlanes reference) {
    return [=](int x, int y) { return colour_distance(colour_at(picture, x, y), colour_at(reference, x, y)); };
}

void restore_unless(bool quiet, HeldPlane plane, int x, int y) {
    if (!quiet) {
        plane.current.at(x, y) = plane.saved.at(x, y);
    }
}

void save_or_restore(bool quiet, HeldPlane plane, int x, int y) {
    restore_unless(quiet, plane, x, y);
    plane.saved.at(x, y) = plane.current.at(x, y);
}

}  // namespace

void block_freeze(HeldPlane tested, HeldPlane first, HeldPlane second, FreezeCounters& counters) {
    for (int index = 0; index < kBlockCount; ++index) {
        const RoiRect block = block_of(tested.current, index);
        int& counter = counters[index];
        // A change sets the counter to 3, and quiet calls take it to 2, 1 and 0. The maximum keeps
        // a counter of 0 from going negative.
        counter = block_has_changed(tested.current, block, change_of(tested)) ? kHoldCalls : std::max(counter, 1) - 1;
        for_each_in_box(tested.current, block, [&](int x, int y) {
            // The reference of `tested` stays put, so a slow change cannot slip in by small steps.
            restore_unless(counter == 0, tested, x, y);
            save_or_restore(counter == 0, first, x, y);
            save_or_restore(counter == 0, second, x, y);
        });
    }
}

void pixel_freeze(HeldPlane fixed, HeldPlane tested, HeldPlane following, Scratch& scratch) {
    judge_pixels(tested.current, {.pixel = 15, .mean = 10}, scratch, change_of(tested), [&](int x, int y, bool quiet) {
        restore_unless(quiet, fixed, x, y);
        // Here the reference of `tested` follows quiet changes, unlike in `block_freeze`.
        save_or_restore(quiet, tested, x, y);
        save_or_restore(quiet, following, x, y);
    });
}

void block_reference_update(ConstYuvPlanes picture, YuvPlanes reference) {
    for (int index = 0; index < kBlockCount; ++index) {
        const RoiRect block = block_of(picture.y, index);
        if (block_has_changed(picture.y, block, change_of(picture, reference))) {
            for_each_in_box(picture.y, block,
                            [&](int x, int y) { set_colour(reference, x, y, colour_at(picture, x, y)); });
        }
    }
}

void pixel_reference_update(ConstYuvPlanes picture, YuvPlanes reference, Scratch& scratch) {
    judge_pixels(picture.y, {.pixel = 5, .mean = 2}, scratch, change_of(picture, reference),
                 [&](int x, int y, bool quiet) {
                     if (!quiet) {
                         set_colour(reference, x, y, colour_at(picture, x, y));
                     }
                 });
}

void pixel_freeze_plane(ConstYuvPlanes picture, YuvPlanes previous, HeldPlane held, Scratch& scratch) {
    const QuietLimits limits{.pixel = 15, .mean = 15, .scale = 8};
    judge_pixels(picture.y, limits, scratch, change_of(picture, previous), [&](int x, int y, bool quiet) {
        save_or_restore(quiet, held, x, y);
        // Written at quiet and moving pixels alike, so the next call measures only the change
        // since this picture.
        set_colour(previous, x, y, colour_at(picture, x, y));
    });
}

}  // namespace cvdmft::blur
