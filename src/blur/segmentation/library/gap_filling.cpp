/*
 * Closes holes in a foreground mask in three ways. The region fills flood from background that
 * hangs directly under foreground, then accept the whole gap if it is narrow, flanked by
 * foreground and, in one variant, dark enough. The horizontal fill judges single rows, and the
 * column fill takes empty columns from a fallback mask. The first two measure flanks on an
 * integral image made before any filling, so filled pixels do not count as support for further
 * gaps there.
 */
#include "blur/segmentation/library/gap_filling.h"

#include "blur/imaging/integral_image.h"
#include "blur/imaging/library/pixels.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/primitives.h"
#include "blur/imaging/row_span.h"
#include "blur/segmentation/box_statistics.h"

namespace cvdmft::blur {
namespace {

constexpr int kLeastForeground = 200;
constexpr int kMostBackground = 50;
constexpr int kGapWidth = 60;

auto dark_in(ConstPlane luma) {
    return [=](int x, int y) { return luma.at(x, y) < 120; };
}

auto dark_grey_in(ConstYuvPlanes picture) {
    return [=](int x, int y) {
        return differs_less(colour_at(picture, x, y), {0, kNeutralChroma, kNeutralChroma}, {120, 8, 8});
    };
}

// The box starts as the seed alone and grows with each pixel. Mask values from 51 to 199 stop the
// flood just as foreground does.
template <typename Test>
Gap flood_background(ConstPlane mask, RegionFinder& finder, Position seed, Test test) {
    const auto joins = [&](int x, int y) { return mask.at(x, y) <= kMostBackground && test(x, y); };
    Gap gap{finder.grow(seed, Connectivity::kFourInner, joins), box_around(seed.x, seed.y, 0)};
    for (const auto [x, y] : gap.pixels) {
        gap.box = box_including(gap.box, x, y);
    }
    return gap;
}

// The sums live in the caller's scope and must not be used after it ends.
ConstIntegral integral_of(ConstPlane mask, ScratchScope& scope) {
    const Integral sums = scope.plane<uint32_t>(mask.width, mask.height);
    integral_image(mask, sums);
    return sums;
}

// Whether the mask averages `level` or more over `reach` columns beyond each side of `box`, that side included.
bool is_flanked(ConstIntegral sums, RoiRect box, int reach, int level) {
    // The first column and row passed are the ones just before the area: with a left side of 100
    // and a reach of 30, the mean covers columns 70 to 100.
    return box_mean(sums, box.left - reach - 1, box.left, box.top - 1, box.bottom) >= level &&
           box_mean(sums, box.right - 1, box.right + reach, box.top - 1, box.bottom) >= level;
}

bool is_enclosed(ConstIntegral sums, RoiRect box) {
    // Only the lower half has to be flanked: a box of rows 10 to 19 is judged on rows 15 to 19.
    // Its width still comes from the whole gap.
    box.top += (box.bottom - box.top + 1) / 2;
    return box.right - box.left < kGapWidth && is_flanked(sums, box, 30, 255 * 6 / 10);
}

template <typename MayStart, typename Flood>
void fill_gaps(Plane mask, double least_dark_fraction, Scratch& scratch, MayStart may_start, Flood flood_from) {
    ScratchScope scope(scratch);
    const ConstIntegral sums = integral_of(mask, scope);
    const Plane filled = scope.filled_plane(mask.width, mask.height);
    RegionFinder finder(mask.width, mask.height, scope);
    for_each_in_box(mask, {1, mask.height - 1, 1, mask.width - 1}, [&](int x, int y) {
        // The scan starts at row 1 so that the row above exists.
        const bool hangs = mask.at(x, y) <= kMostBackground && mask.at(x, y - 1) >= kLeastForeground;
        // Pixels of an earlier flood are no longer free, so a gap that was turned down is not
        // tried again from its other pixels.
        if (!hangs || !finder.is_free(x, y) || !may_start(x, y)) {
            return;
        }
        const Gap gap = flood_from(finder, Position{x, y});
        if (gap.dark_fraction >= least_dark_fraction && is_enclosed(sums, gap.box)) {
            // Goes to a separate plane, because later floods and start tests must still see the
            // mask as it was.
            std::ranges::for_each(gap.pixels, [&](Position at) { filled.at(at.x, at.y) = kForeground; });
        }
    });
    max_planes(mask, filled);
}

// At least four fifths of the row two above must be foreground: 8 pixels for a gap of 10. That row
// may have been filled earlier in the same pass, so fills can carry on downwards.
bool is_roofed(ConstPlane mask, int y, RowSpan gap) {
    const RoiRect roof{y - 2, y - 2, gap.first, gap.last};
    return 5 * count_pixels(mask, roof, [&](int x, int row) { return mask.at(x, row) >= kLeastForeground; }) >=
           4 * gap.length();
}

void fill_gaps_of_row(Plane mask, ConstIntegral sums, int y) {
    const int last_column = mask.width - kGapWidth;
    for (int x = kGapWidth; x <= last_column; ++x) {
        if (mask.at(x, y) >= 16) {
            continue;
        }
        RowSpan gap{x, x + 1};
        // Starting takes a value below 16, but the gap runs on through greys up to 199. Its last
        // column is the one that stopped the search, and it counts in the length.
        while (gap.last <= last_column && mask.at(gap.last, y) < kLeastForeground) {
            ++gap.last;
        }
        if (gap.length() <= kGapWidth && is_flanked(sums, {y, y + 5, gap.first, gap.last}, kGapWidth, 255 * 8 / 10) &&
            is_roofed(mask, y, gap)) {
            fill_span(mask, y, gap, kForeground);
        }
        x = gap.last + 1;
    }
}

// Clearing the fallback outside the columns that hold a 255, and where it is not trusted, before copying it into the
// empty columns of the range only changes what is copied: so those pixels take background straight away, and the
// fallback, which becomes a copy of the mask at the end, is never cleared. A range above the plane clears the mask,
// whose columns then take only background, and so the fallback too.
template <typename Trusted>
void fill_columns(Plane mask, Plane fallback, MaskBox range, Trusted is_trusted) {
    // Must come before the clipping below, which could hide that the range began above the plane.
    if (range.top < 0) {
        fill_plane(mask, kBackground);
    }
    RowSpan occupied;
    // Measured before anything is copied, so the copied columns cannot widen it. An empty column
    // between two occupied ones lies inside.
    for_each_pixel(mask, [&](int x, int y) {
        if (mask.at(x, y) == kForeground) {
            occupied.include(x);
        }
    });
    range = clip_to_plane(range, mask);
    for (int x = range.left; x <= range.right; ++x) {
        const RoiRect column{range.top, range.bottom, x, x};
        // Looks at the rows of the range alone, so a 255 above or below them does not keep the
        // column from being replaced. Greys in it are overwritten too.
        if (count_foreground(mask, column) == 0) {
            for_each_in_box(mask, column, [&](int, int y) {
                const bool taken = x >= occupied.first && x <= occupied.last && is_trusted(x, y);
                mask.at(x, y) = taken ? fallback.at(x, y) : kBackground;
            });
        }
    }
    copy_plane(mask, fallback);
}

}  // namespace

Gap flood_gap(ConstPlane mask, RegionFinder& finder, Position seed) {
    return flood_background(mask, finder, seed, any_pixel);
}

Gap flood_gap_dark(ConstPlane mask, ConstYuvPlanes picture, RegionFinder& finder, Position seed) {
    Gap gap = flood_gap(mask, finder, seed);
    const auto dark = std::ranges::count_if(gap.pixels, [&](Position at) { return dark_grey_in(picture)(at.x, at.y); });
    // The added 1 avoids a division by zero and holds back tiny gaps: 3 dark pixels of 3 give 0.75
    // and miss the 0.8 that `fill_dark_gaps` asks for, while 4 of 4 just reach it.
    gap.dark_fraction = static_cast<double>(dark) / static_cast<double>(gap.pixels.size() + 1);
    return gap;
}

// Here darkness limits the flood itself, so the gap ends at the first bright pixel, whereas
// `flood_gap_dark` crosses bright pixels and weighs them afterwards.
Gap flood_gap_y(ConstPlane mask, ConstPlane luma, RegionFinder& finder, Position seed) {
    return flood_background(mask, finder, seed, dark_in(luma));
}

Gap flood_dark_region(ConstPlane mask, ConstYuvPlanes picture, RegionFinder& finder, Position seed) {
    return flood_background(mask, finder, seed, dark_grey_in(picture));
}

void fill_dark_gaps(Plane mask, ConstYuvPlanes picture, Scratch& scratch) {
    fill_gaps(mask, 0.8, scratch, dark_grey_in(picture),
              [=](RegionFinder& finder, Position seed) { return flood_gap_dark(mask, picture, finder, seed); });
}

void fill_dark_gaps_y(Plane mask, ConstPlane luma, Scratch& scratch) {
    fill_gaps(mask, 0, scratch, dark_in(luma),
              [=](RegionFinder& finder, Position seed) { return flood_gap_y(mask, luma, finder, seed); });
}

// Shape alone decides: with any pixel allowed and a least fraction of 0, just the width and the
// flanks are left to test.
void fill_enclosed_gaps(Plane mask, Scratch& scratch) {
    fill_gaps(mask, 0, scratch, any_pixel,
              [=](RegionFinder& finder, Position seed) { return flood_gap(mask, finder, seed); });
}

void fill_horizontal_gaps(Plane mask, Scratch& scratch) {
    // Also keeps the roof test, which reads two rows up, inside the plane.
    constexpr int kFirstRow = 30;
    ScratchScope scope(scratch);
    const ConstIntegral sums = integral_of(mask, scope);
    for (int y = kFirstRow; y < mask.height; ++y) {
        fill_gaps_of_row(mask, sums, y);
    }
}

void fill_mask_columns(Plane mask, Plane fallback, MaskBox range) {
    fill_columns(mask, fallback, range, any_pixel);
}

void fill_mask_columns_ref(Plane mask, Plane fallback, ConstPlane reference, MaskBox range) {
    // The reference matters only for a fallback pixel of 255, which needs at least 12 there; lower
    // fallback values are taken whatever it holds.
    fill_columns(mask, fallback, range,
                 [=](int x, int y) { return fallback.at(x, y) != kForeground || reference.at(x, y) >= 12; });
}

}  // namespace cvdmft::blur
