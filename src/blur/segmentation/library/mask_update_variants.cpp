/*
 * Updates a foreground mask around a face from skin and hair probabilities. One group takes the
 * larger of the two, looks outwards from the face centre in each row for the strongest step on
 * either side, and applies a rule that depends on whether a pixel lies between those steps. The
 * others turn the probabilities into classes, written directly or through row edges, or fade the
 * hair with its distance from the face first. Changes are mostly confined to a search window
 * around the face, and rows without usable edges stay as they are.
 */
#include "blur/segmentation/library/mask_update_variants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "blur/imaging/primitives.h"
#include "blur/segmentation/face_regions.h"
#include "blur/segmentation/row_edges.h"

namespace cvdmft::blur {
namespace {

constexpr int kMinInnerMean = 100;
constexpr int kLikely = 128;
constexpr int kUnlikely = 20;

// The outermost column from the centre to `last_x` with the largest step from its left neighbour, among those
// with a high mean between them and the centre.
std::optional<int> largest_jump(const uint8_t* probability, int centre, int last_x, int direction) {
    std::optional<int> column;
    int largest = 0;
    int sum = 0;
    for (int x = centre + direction; (last_x - x) * direction >= 0; x += direction) {
        sum += probability[direction == kLeftwards ? x + 1 : x];
        const int jump = std::abs(probability[x] - probability[x - 1]);
        // The mean keeps the search from running far into the background: ten pixels of 200
        // followed by zeros stay at 100 or more up to 20 columns from the centre. A step of 0
        // counts too, so the result is empty only if the mean never gets that high.
        if (sum / std::abs(x - centre) >= kMinInnerMean && jump >= largest) {
            largest = jump;
            column = x;
        }
    }
    return column;
}

// mask = rule(mask, probability, is between the edges) in the rows that have both.
template <typename Rule>
void update_at_jumps(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch, Rule rule) {
    const RoiRect window = edge_search_window(roi, 0, mask);
    const int centre = face_centre_column(roi);
    // The scans start at the centre, so it has to lie within the window; otherwise the mask is
    // left alone.
    if (centre < window.left || centre > window.right) {
        return;
    }
    ScratchScope scope(scratch);
    const Plane probability = scope.copy_of(skin);
    max_planes(probability, hair);
    for (int y = window.top; y <= window.bottom; ++y) {
        // Stops one column short of the window's left side, because each step is measured against
        // the left neighbour.
        const std::optional<int> left = largest_jump(probability.row(y), centre, window.left + 1, kLeftwards);
        const std::optional<int> right = largest_jump(probability.row(y), centre, window.right, kRightwards);
        for (int x = window.left; left && right && x <= window.right; ++x) {
            mask.at(x, y) = rule(mask.at(x, y), probability.at(x, y), x >= *left && x <= *right);
        }
    }
}

// Is 0 for a face less than 8 wide. faded_hair divides by it, so its callers have to return early
// in that case.
int fade_length(RoiRect roi) {
    return face_width(roi) / 8;
}

// Hair keeps its full value up to half a face width from the centre column, twice that towards
// `side`, and up to a face width from the centre row. Beyond that it decays exponentially: for a
// face width of 80 the fade length is 10, so 10 pixels further out the weight is 94 of 256 and
// hair of 200 becomes 73.
int faded_hair(ConstPlane hair, RoiRect roi, int side, int x, int y) {
    const int offset = x - face_centre_column(roi);
    const int reach = face_half_width(roi) * (offset * side > 0 ? 2 : 1);
    const int beyond =
        std::max(std::abs(offset) - reach, 0) + std::max(std::abs(y - face_centre_row(roi)) - face_width(roi), 0);
    return static_cast<int>(256 * std::exp(-static_cast<double>(beyond) / fade_length(roi))) * hair.at(x, y) / 256;
}

}  // namespace

void fg_mask_update_jump(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch) {
    update_at_jumps(mask, skin, hair, roi, scratch, [](uint8_t, uint8_t probability, bool inside) {
        return static_cast<uint8_t>(inside ? probability : probability / 2);
    });
}

void fg_mask_update_jump_2(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch) {
    // Only confident pixels change the mask: between the edges it can only be set, outside them
    // only cleared. Outside, a probability of 19 clears and 20 keeps the old value.
    update_at_jumps(mask, skin, hair, roi, scratch, [](uint8_t value, uint8_t probability, bool inside) {
        if (inside) {
            return probability > kLikely ? kForeground : value;
        }
        return probability < kUnlikely ? kBackground : value;
    });
}

void fg_mask_classes(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch) {
    if (!has_face(roi)) {
        return;
    }
    for_each_in_box(mask, edge_search_window(roi, 0, mask), [=](int x, int y) {
        const uint8_t probability = std::max(skin.at(x, y), hair.at(x, y));
        // Values from kUnlikely up to the weak limit are undecided and keep what the mask already
        // holds.
        if (probability < kUnlikely || probability >= kClassLimits.weak) {
            mask.at(x, y) = kClassLimits.classify(probability);
        }
    });
    spread_strong_class(mask, scratch);
}

void fg_mask_update_copy(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane classes = scope.plane(mask.width, mask.height);
    build_class_map(skin, hair, kClassLimits, classes, scratch);
    for_each_in_box(mask, edge_search_window(roi, side, mask), [=](int x, int y) { mask.at(x, y) = classes.at(x, y); });
}

void fg_mask_update_nocheck(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, Scratch& scratch) {
    fg_mask_update_side(mask, skin, hair, roi, 0, scratch);
}

void fg_mask_update_side(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch) {
    ScratchScope scope(scratch);
    const Plane classes = scope.plane(mask.width, mask.height);
    build_class_map(skin, hair, kClassLimits, classes, scratch);
    const RoiRect window = edge_search_window(roi, side, mask);
    for (int y = window.top; y <= window.bottom; ++y) {
        if (const RowSpan edges = find_row_edges(classes.row(y), window, face_centre_column(roi)); !edges.empty()) {
            apply_row_edges(mask.row(y), classes.row(y), window, edges);
        }
    }
}

void fg_mask_update_weighted(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side, Scratch& scratch) {
    if (fade_length(roi) <= 0) {
        return;
    }
    ScratchScope scope(scratch);
    const Plane faded = scope.plane(mask.width, mask.height);
    // Fades the whole plane and not just the window, since fg_mask_update_side builds its class
    // map from the complete planes.
    for_each_in_box(faded, whole_plane(faded),
                    [=](int x, int y) { faded.at(x, y) = static_cast<uint8_t>(faded_hair(hair, roi, side, x, y)); });
    fg_mask_update_side(mask, skin, faded, roi, side, scratch);
}

void fg_mask_update_weighted_2(Plane mask, ConstPlane skin, ConstPlane hair, RoiRect roi, int side) {
    if (fade_length(roi) <= 0) {
        return;
    }
    for_each_in_box(mask, edge_search_window(roi, side, mask), [=](int x, int y) {
        // The faded hair only decides which source wins; the hair is then written unfaded. With
        // hair 200 faded to 73, skin of 90 gives 90, but skin of 60 gives 200.
        mask.at(x, y) = skin.at(x, y) > faded_hair(hair, roi, side, x, y) ? skin.at(x, y) : hair.at(x, y);
    });
}

}  // namespace cvdmft::blur
