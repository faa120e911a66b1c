/*
 * Turns simple measurements of a head box, such as means, differences and deviations, into marks
 * in a mask. Three functions rewrite their box through `write_box`, clearing pixels that fail the
 * test, while `roi_dark_mask` adds marks and `close_vertical_gaps` joins marks already set.
 * Statistics of a whole box or patch are taken before the writing begins; the 3x3 mean is measured
 * pixel by pixel during it.
 */
#include "blur/segmentation/library/head_box_masks.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/hair_enhance.h"

namespace cvdmft::blur {
namespace {

template <typename Test>
void write_box(Plane mask, RoiRect box, Test test) {
    for_each_in_box(mask, box, [=](int x, int y) { mask.at(x, y) = test(x, y) ? kForeground : kBackground; });
}

int standard_deviation(ConstPlane plane, RoiRect box, int mean) {
    int64_t sum = 0;
    int count = 0;
    for_each_in_box(plane, box, [&](int x, int y) {
        sum += HeadDisc::square(plane.at(x, y) - mean);
        ++count;
    });
    // Both steps round down: a sum of 35 over 4 pixels gives a variance of 8 and a result of 2.
    // The box has to hold a pixel, or this divides by zero; the caller checks that.
    const auto variance = sum / count;
    return static_cast<int>(std::sqrt(static_cast<double>(variance)));
}

}  // namespace

void roi_dark_mask(ConstPlane ir, ConstPlane luma, Plane mask, RoiRect box) {
    constexpr int kAboveMean = 20;
    constexpr int kBlackIr = 10;
    if (box.top < 0 || box.left < 0) {
        return;
    }
    const int limit = mean_in_box(luma, box) + kAboveMean;
    for_each_in_box(mask, box, [=](int x, int y) {
        if (luma.at(x, y) < limit && ir.at(x, y) < kBlackIr) {
            mask.at(x, y) = kLikelyHair;
        }
    });
}

void roi_diff_mask(ConstPlane a, ConstPlane b, Plane mask, RoiRect box, int level) {
    const HeadDisc circle(box);
    write_box(mask, box,
              [=](int x, int y) { return circle.contains(x, y) && std::abs(a.at(x, y) - b.at(x, y)) >= level; });
}

void roi_local_contrast_mask(ConstPlane source, Plane mask, RoiRect box, int level) {
    const HeadDisc circle(box);
    write_box(mask, box, [=](int x, int y) {
        // Outside the circle the contrast is 0, so `level` has to be above 0 for those pixels to
        // be cleared. `source` and `mask` have to be separate planes, as later means would
        // otherwise include written marks.
        const int contrast =
            circle.contains(x, y) ? std::abs(source.at(x, y) - mean_in_box(source, box_around(x, y))) : 0;
        return contrast >= level;
    });
}

void close_vertical_gaps(Plane mask, RoiRect box, int span) {
    constexpr int kEndRows = 20;
    constexpr uint8_t kSet = 235;
    box.top += kEndRows;
    box.bottom -= kEndRows;
    box = clip_to_plane(box, mask);
    for (int x = box.left; x <= box.right; ++x) {
        std::optional<int> last_set;
        for (int y = box.top; y <= box.bottom; ++y) {
            if (mask.at(x, y) < kSet) {
                continue;
            }
            // With a span of 80 the distance has to be 2 to 9 rows, which closes gaps of 1 to 8
            // pixels.
            if (last_set && y - *last_set > 1 && y - *last_set < span / 8) {
                fill_box(mask, {.top = *last_set, .bottom = y, .left = x, .right = x});
            }
            last_set = y;
        }
    }
}

void roi_patch_stats_mask(ConstPlane source, Plane mask, RoiRect box) {
    const int height = box.bottom - box.top;
    const int width = box.right - box.left;
    // Where the box's edges are 100 rows and 50 columns apart, this takes rows 25 to 50 and
    // columns 20 to 30, counted from its top left corner.
    const RoiRect patch = clip_to_plane({.top = box.top + height / 4,
                                         .bottom = box.top + 2 * height / 4,
                                         .left = box.left + 2 * width / 5,
                                         .right = box.left + 3 * width / 5},
                                        source);
    if (box.top == -1 || is_empty(patch)) {
        return;
    }
    const int mean = mean_in_box(source, patch);
    const int deviation = standard_deviation(source, patch, mean);
    write_box(mask, box, [=](int x, int y) { return std::abs(source.at(x, y) - mean) <= deviation; });
}

}  // namespace cvdmft::blur
