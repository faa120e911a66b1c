#include "blur/segmentation/mask_update.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "blur/imaging/morphology.h"
#include "blur/segmentation/face_regions.h"
#include "blur/segmentation/row_edges.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

struct UpdateRules {
    ClassLimits limits;
    bool rejects_narrow_rows = false;
};

constexpr UpdateRules kCurrentRules{.limits = kClassLimits, .rejects_narrow_rows = true};
constexpr UpdateRules kReferenceRules{.limits = {.weak = 37, .likely = 121, .strong = 135}};

constexpr int kSpreadSteps = 3;
constexpr int kMaxZerosCrossed = 2;

// Scans from `first` up to but not including `end`.
std::optional<int> outermost_run_end(const uint8_t* classes, int first, int end, int direction) {
    std::optional<int> run_end;
    int zeros = 0;
    for (int x = first; (end - x) * direction > 0 && zeros <= kMaxZerosCrossed; x += direction) {
        zeros += classes[x] == 0;
        if (classes[x] == kStrongClass && classes[x + direction] != kStrongClass) {
            run_end = x;
        }
    }
    return run_end;
}

void clear_weak(uint8_t* mask, const uint8_t* classes, int left, int right) {
    for (int x = left; x <= right; ++x) {
        mask[x] = classes[x] <= kWeakClass ? kBackground : mask[x];
    }
}

int mean_width(std::span<const RowSpan> row_edges, int top, int bottom) {
    int sum = 0;
    int rows = 0;
    for (int y = top; y <= bottom; ++y) {
        if (const RowSpan edges = row_edges[y]; !edges.empty()) {
            sum += edges.last - edges.first;
            ++rows;
        }
    }
    return sum / std::max(rows, 1);
}

bool has_plausible_width(RowSpan edges, int mean, UpdateRules rules) {
    const int width = edges.last - edges.first;
    return width <= 5 * mean / 4 && (!rules.rejects_narrow_rows || width >= 2 * mean / 5);
}

bool continues(RowSpan edges, RowSpan above, RoiRect roi) {
    return above.empty() ||
           std::abs(edges.first - above.first) + std::abs(edges.last - above.last) < face_width(roi) / 4;
}

void update_mask(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, UpdateRules rules,
                 Scratch& scratch) {
    const RoiRect window = edge_search_window(roi, side, mask);
    if (is_empty(window)) {
        return;
    }
    ScratchScope scope(scratch);
    const Plane classes = scope.plane(mask.width, mask.height);
    const auto row_edges = scope.array<RowSpan>(mask.height);
    build_class_map(skin, hair, rules.limits, classes, scratch);
    for (int y = window.top; y <= window.bottom; ++y) {
        row_edges[y] = find_row_edges(classes.row(y), window, face_centre_column(roi));
    }

    const int mean = mean_width(row_edges, window.top, std::min(roi.bottom, window.bottom));
    RowSpan accepted;
    for (int y = window.top; y <= window.bottom; ++y) {
        const RowSpan edges = row_edges[y];
        if (edges.empty()) {
            clear_weak(mask.row(y), classes.row(y), window.left, window.right);
        } else if (has_plausible_width(edges, mean, rules) && continues(edges, accepted, roi)) {
            apply_row_edges(mask.row(y), classes.row(y), window, edges);
            accepted = edges;
        }
    }
}

}  // namespace

RoiRect edge_search_window(RoiRect roi, int side, ConstPlane plane) {
    if (!has_face(roi)) {
        return {.top = 0, .bottom = -1, .left = 0, .right = -1};
    }
    RoiRect window = face_search_window(roi);
    window.left -= side < 0 ? face_width(roi) : 0;
    window.right += side > 0 ? face_width(roi) : 0;
    return clip_to_plane(window, plane);
}

void hysteresis_step3x3(Plane plane, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane highest = scope.copy_of(plane);
    dilate3x3(highest, scratch);
    Vectorized([=] {
        for (size_t i = 0; i < plane.size(); ++i) {
            const uint8_t grown = highest[i] == kStrongClass ? kStrongClass : plane[i];
            plane[i] = plane[i] != 0 ? grown : 0;
        }
    });
}

void spread_strong_class(Plane classes, Scratch& scratch) {
    for (int step = 0; step < kSpreadSteps; ++step) {
        hysteresis_step3x3(classes, scratch);
    }
}

void build_class_map(ConstPlane skin, ConstPlane hair, ClassLimits limits, Plane classes, Scratch& scratch) {
    Vectorized([=] {
        for (size_t i = 0; i < classes.size(); ++i) {
            classes[i] = limits.classify(std::max(skin[i], hair[i]));
        }
    });
    spread_strong_class(classes, scratch);
}

RowSpan find_row_edges(const uint8_t* classes, RoiRect window, int centre) {
    const auto left = outermost_run_end(classes, std::min(centre - 1, window.right), window.left, kLeftwards);
    const auto right = outermost_run_end(classes, std::max(centre + 1, window.left), window.right, kRightwards);
    return left && right ? RowSpan{*left, *right} : RowSpan{};
}

void apply_row_edges(uint8_t* mask, const uint8_t* classes, RoiRect window, RowSpan edges) {
    clear_weak(mask, classes, window.left, edges.first - 1);
    for (int x = edges.first; x <= edges.last; ++x) {
        mask[x] = classes[x] >= kWeakClass ? kForeground : mask[x];
    }
    clear_weak(mask, classes, edges.last + 1, window.right);
}

void fg_mask_update(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch) {
    update_mask(mask, skin, hair, roi, side, kCurrentRules, scratch);
}

void fg_mask_update_prev(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch) {
    update_mask(mask, skin, hair, roi, side, kReferenceRules, scratch);
}

}  // namespace cvdmft::blur
