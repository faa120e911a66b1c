#include "blur/segmentation/mask_shaping.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/distance_transform.h"
#include "blur/segmentation/row_span.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

constexpr int kOutlineWindow = 10;
constexpr uint8_t kMergeSupport = 50;

struct BoxEllipse {
    BoxEllipse(MaskBox box, float scale_x, float scale_y) {
        const int half_width = (box.right - box.left) / 2;
        const int half_height = (box.bottom - box.top) / 2;
        centre = {box.left + half_width, box.top + half_height};
        radius_x = static_cast<int>(static_cast<float>(half_width) * scale_x);
        radius_y = static_cast<int>(static_cast<float>(half_height) * scale_y);
    }

    // Empty if a radius is 0.
    RoiRect window() const {
        return {.top = centre.y - radius_y,
                .bottom = centre.y + radius_y - 1,
                .left = centre.x - radius_x,
                .right = centre.x + radius_x - 1};
    }

    bool contains(int x, int y) const {
        const auto term = [](int offset, int radius) {
            return static_cast<float>(offset * offset) / static_cast<float>(radius * radius);
        };
        return term(x - centre.x, radius_x) + term(y - centre.y, radius_y) <= 1.0f;
    }

    // The columns of the rows that are `dy` above and below the centre.
    RowSpan span(int dy) const {
        const float height = static_cast<float>(dy) / static_cast<float>(radius_y);
        const float half = std::sqrt((1 - height) * (1 + height)) * static_cast<float>(radius_x);
        const auto middle = static_cast<float>(centre.x);
        return {static_cast<int>(middle - half), static_cast<int>(middle + half) - 1};
    }

    Position centre;
    int radius_x = 0;
    int radius_y = 0;
};

}  // namespace

MaskBox mask_bbox(ConstPlane mask) {
    MaskBox box;
    for (int y = 0; y < mask.height; ++y) {
        if (const RowSpan extent = set_span(mask, y); !extent.empty()) {
            const bool first = box.top == -1;
            box = {.top = first ? y : box.top,
                   .bottom = y,
                   .left = first ? extent.first : std::min(box.left, extent.first),
                   .right = std::max(box.right, extent.last)};
        }
    }
    return box;
}

int count_mask_above(ConstPlane mask, MaskBox box) {
    if (box.left == -1) {
        return -1;
    }
    const RoiRect above{
        .top = 0, .bottom = std::min(box.bottom, mask.height - 1) - 1, .left = 0, .right = mask.width - 1};
    return sum_in_box(mask, above, [mask](int x, int y) { return mask.at(x, y) != 0; });
}

float ellipse_coverage(ConstPlane mask, MaskBox box, float scale_x, float scale_y) {
    if (box.left == -1) {
        return -1.0f;
    }
    const BoxEllipse ellipse(box, scale_x, scale_y);
    int inside = 0;
    int set = 0;
    for_each_in_box(mask, ellipse.window(), [&](int x, int y) {
        if (ellipse.contains(x, y)) {
            ++inside;
            set += mask.at(x, y) != 0;
        }
    });
    return inside > 0 ? static_cast<float>(set) / static_cast<float>(inside) : 0.0f;
}

void fill_ellipse(Plane mask, MaskBox box, float scale_x, float scale_y) {
    const BoxEllipse ellipse(box, scale_x, scale_y);
    if (box.left == -1 || ellipse.radius_y <= 0) {
        return;
    }
    // The lower half mirrors the upper, so it is cut as short as the plane's top cuts that.
    for (int dy = 0; dy <= std::min(ellipse.radius_y, ellipse.centre.y); ++dy) {
        for (const int y : {ellipse.centre.y - dy, ellipse.centre.y + dy}) {
            if (y < mask.height) {
                fill_span(mask, y, ellipse.span(dy), kForeground);
            }
        }
    }
}

void head_width_profile(Plane mask, Scratch& scratch) {
    ScratchScope scope(scratch);
    const auto list = [&] { return scope.array<int32_t>(mask.height); };
    const auto rows = list();
    const auto lefts = list();
    const auto rights = list();
    size_t count = 0;
    for (int y = 0; y < mask.height; ++y) {
        if (const RowSpan extent = set_span(mask, y); !extent.empty()) {
            rows[count] = y;
            lefts[count] = extent.first;
            rights[count++] = extent.last;
        }
    }

    const auto smooth_lefts = list().first(count);
    const auto smooth_rights = list().first(count);
    moving_average(lefts.first(count), smooth_lefts, kOutlineWindow);
    moving_average(rights.first(count), smooth_rights, kOutlineWindow);
    fill_plane(mask, kBackground);
    for (size_t i = 0; i < count; ++i) {
        fill_span(mask, rows[i], {smooth_lefts[i], smooth_rights[i]}, kForeground);
    }
}

void moving_average(std::span<const int32_t> input, std::span<int32_t> output, int window) {
    const auto reach = static_cast<size_t>(std::max(window / 2, 0));
    for (size_t i = 0; i < input.size(); ++i) {
        const auto first = input.begin() + (i - std::min(i, reach));
        const auto last = input.begin() + std::min(i + reach + 1, input.size());
        output[i] = std::accumulate(first, last, 0) / static_cast<int>(last - first);
    }
}

void fade_mask_edge(Plane mask, ConstPlane skin, ConstPlane hair, int ramp_length, int skin_threshold,
                    int hair_threshold, Scratch& scratch) {
    ScratchScope scope(scratch);
    const PlaneView<float> distance = scope.plane<float>(mask.width, mask.height);
    distance_transform(mask, distance, scratch);
    const auto length = static_cast<float>(ramp_length);
    for_each_in_box(mask, mask_bbox(mask), [=](int x, int y) {
        if (distance.at(x, y) < length && skin.at(x, y) < skin_threshold && hair.at(x, y) < hair_threshold) {
            mask.at(x, y) = static_cast<uint8_t>(static_cast<double>(distance.at(x, y) / length) * 255.0);
        }
    });
}

void merge_masks(ConstPlane source, ConstPlane skin, ConstPlane hair, Plane destination) {
    Vectorized([=] {
        for (size_t i = 0; i < destination.size(); ++i) {
            const uint8_t supported = std::max(skin[i], hair[i]) > kMergeSupport ? kForeground : kBackground;
            const uint8_t offered = source[i] != 0 ? supported : kBackground;
            destination[i] = destination[i] != 0 ? destination[i] : offered;
        }
    });
}

void shift_mask_copy(ConstPlane source, Plane destination, int dx, int dy) {
    fill_plane(destination, kBackground);
    const RoiRect moved{.top = dy, .bottom = dy + source.height - 1, .left = dx, .right = dx + source.width - 1};
    Vectorized([=] {
        for_each_in_box(destination, moved, [=](int x, int y) {
            destination.at(x, y) = source.at(x - dx, y - dy) != 0 ? kForeground : kBackground;
        });
    });
}

}  // namespace cvdmft::blur
