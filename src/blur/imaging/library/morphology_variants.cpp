/*
 * Builds masked dilation, opening and ridge thinning from window operations. Each works on scratch
 * copies or marks taken before the plane changes, so results never feed back into the same pass.
 */
#include "blur/imaging/library/morphology_variants.h"

#include "blur/imaging/library/clipped_window.h"
#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/sample_grid.h"

namespace cvdmft::blur {
namespace {

constexpr int kControlThreshold = 100;
constexpr int kRidgeMargin = 20;

// Pixels at the other extreme become `level` where their window holds it.
void spread_level(Plane mask, uint8_t level, int radius, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane absent = scope.plane(mask.width, mask.height);
    const auto differs = [=](uint8_t value) { return value != level; };
    map_pixels(absent, differs, mask);
    window_filter(absent, absent, radius, scratch);
    const auto spread = [=](uint8_t value, bool out_of_reach) {
        // `255 - level` is the opposite extreme, so values from 1 to 254 fall through unchanged.
        return value == 255 - level && !out_of_reach ? level : value;
    };
    map_pixels(mask, spread, mask, absent);
}

// Compares the sums of three pixels along the row and the column to guess the direction of a line,
// then searches at right angles to it. A column of 100s on black has sums 100 and 300, so the
// search runs along the row. With neither sum above the margin, the 3x3 window decides.
uint8_t highest_across_structure(ConstPlane plane, int x, int y) {
    const int row_sum = window_stats(plane, x, y, 1, 0).sum;
    const int column_sum = window_stats(plane, x, y, 0, 1).sum;
    const bool row_is_lit = row_sum > kRidgeMargin;
    if (column_sum > (row_is_lit ? row_sum : 0) + kRidgeMargin) {
        return window_stats(plane, x, y, 2, 0).highest;
    }
    return (row_is_lit ? window_stats(plane, x, y, 0, 2) : window_stats(plane, x, y, 1, 1)).highest;
}

}  // namespace

void dilate3x3_near_masked(Plane plane, ConstPlane control, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane dilated = scope.copy_of(plane);
    dilate3x3_near(dilated, scratch);
    const auto choose = [](uint8_t own, uint8_t raised, uint8_t level) {
        return level < kControlThreshold ? raised : own;
    };
    map_pixels(plane, choose, plane, dilated, control);
}

// The copy has to sit between the two steps: it leaves `mask` eroded while `opened` grows back. An
// area wiped out by the first step has no 255 left to grow from.
void mask_open(Plane mask, Plane opened, int radius, Scratch& scratch) {
    spread_level(mask, kBackground, radius, scratch);
    copy_plane(mask, opened);
    spread_level(opened, kForeground, radius, scratch);
}

// Equal neighbours on a plateau all match the highest value, so all of them stay.
void thin_ridges(Plane plane, Scratch& scratch) {
    ScratchScope scope(scratch);
    const ConstPlane source = scope.copy_of(plane);
    sample_grid(plane, 1, [=](int x, int y) {
        return source.at(x, y) == highest_across_structure(source, x, y) ? source.at(x, y) : 0;
    });
}

}  // namespace cvdmft::blur
