/*
 * Cleans a mask around a face box, either by filling short gaps in its columns or by keeping just
 * the parts tied to the face's centre. The gap filler works in place, while the other two build a
 * separate output that they clear before reading the mask, so there the two planes must differ. A
 * box that is not head-sized leaves that output empty.
 */
#include "blur/segmentation/library/face_connected_masks.h"

#include <algorithm>
#include <optional>

#include "blur/imaging/primitives.h"
#include "blur/imaging/row_span.h"
#include "blur/segmentation/library/outline_zone.h"
#include "blur/segmentation/library/region_finder.h"

namespace cvdmft::blur {
namespace {

// A gap needs foreground at both ends within the area, and a pixel that is neither foreground nor
// background breaks it. With a limit of 10, foreground at rows 20 and 30 encloses 9 rows and is
// joined; at rows 20 and 31 it is not.
void close_gaps_in_column(Plane mask, int x, RoiRect area, int too_long) {
    std::optional<int> gap_start;
    for (int y = area.top; y <= area.bottom; ++y) {
        if (mask.at(x, y) == kForeground) {
            for (int row = gap_start.value_or(y); row < y && y - *gap_start < too_long; ++row) {
                mask.at(x, row) = kForeground;
            }
            gap_start = y + 1;
        } else if (mask.at(x, y) != kBackground) {
            gap_start.reset();
        }
    }
}

bool is_set(ConstPlane mask, int x, int y) {
    return mask.contains(x, y) && mask.at(x, y) == kForeground;
}

// Takes (x, y) itself as set without looking, so the caller must test it first.
RowSpan run_through(ConstPlane mask, int x, int y) {
    RowSpan run{x, x};
    while (is_set(mask, run.first - 1, y)) {
        --run.first;
    }
    while (is_set(mask, run.last + 1, y)) {
        ++run.last;
    }
    return run;
}

void copy_regions_touching(ConstPlane mask, RoiRect seeds, Plane output, Scratch& scratch) {
    ScratchScope scope(scratch);
    RegionFinder regions(mask.width, mask.height, scope);
    const auto joins = [mask](int x, int y) { return is_set(mask, x, y); };
    for_each_in_box(mask, seeds, [&](int x, int y) {
        // A region met by several seeds is grown once, and may reach far beyond the seed box.
        if (joins(x, y) && regions.is_free(x, y)) {
            regions.grow({x, y}, Connectivity::kFour, joins);
        }
    });
    // Adds to what the output already holds, which lets two calls with different seeds build one
    // mask.
    max_planes(output, regions.taken());
}

}  // namespace

void close_column_gaps(point_list& list, Plane mask, RoiRect roi) {
    if (roi.top < 0 || roi.left < 0 || !is_head_sized(roi)) {
        list.n = 0;
        return;
    }
    const RoiRect zone = outline_zone(roi);
    const RoiRect area = clip_to_plane(with_rows(zone, zone.top, face_centre_row(roi)), mask);
    for (int x = area.left; x <= area.right; ++x) {
        close_gaps_in_column(mask, x, area, face_half_width(roi));
    }
}

void centre_run_mask(ConstPlane mask, Plane output, RoiRect roi) {
    constexpr int kOverhang = 2;
    fill_plane(output, kBackground);
    if (!is_head_sized(roi)) {
        return;
    }
    const int half_width = face_half_width(roi);
    const int centre = face_centre_column(roi);
    const RoiRect area = clip_to_plane(with_rows(roi, roi.top - 2 * half_width, roi.bottom + 2 * half_width), mask);
    for (int y = area.top; y <= area.bottom; ++y) {
        if (!is_set(mask, centre, y)) {
            continue;
        }
        const RowSpan run = run_through(mask, centre, y);
        const RowSpan extended = RowSpan{run.first - kOverhang, run.last + kOverhang}.within(0, mask.width - 1);
        // The overhang counts towards the minimum: with a half width of 30 the limit is 15, so a
        // run of 11 passes as 15 and a run of 10 fails.
        if (extended.length() >= half_width / 2) {
            fill_span(output, y, extended, kForeground);
        }
    }
}

void grow_from_face_centre(ConstPlane mask, Plane output, RoiRect roi, Scratch& scratch) {
    constexpr int kSeedReach = 8;
    fill_plane(output, kBackground);
    if (!is_head_sized(roi)) {
        return;
    }
    const int centre_x = face_centre_column(roi);
    const int centre_y = face_centre_row(roi);
    // With the box top at 100, a half width of 30 and the centre at row 140, this is (40 + 140) /
    // 2 = 90, so the hair seeds lie in rows 90 to 100.
    const int hair_row = (std::max(roi.top - 2 * face_half_width(roi), 0) + centre_y) / 2;
    const RoiRect middle = with_columns(roi, centre_x - kSeedReach, centre_x + kSeedReach);
    copy_regions_touching(mask, with_rows(middle, centre_y - kSeedReach, centre_y + kSeedReach), output, scratch);
    copy_regions_touching(mask, with_rows(middle, hair_row, roi.top), output, scratch);
}

}  // namespace cvdmft::blur
