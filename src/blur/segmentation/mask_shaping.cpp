#include "blur/segmentation/mask_shaping.h"

#include <algorithm>
#include <numeric>

#include "blur/imaging/row_span.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/distance_transform.h"
#include "blur/segmentation/head_ellipse.h"
#include "blur/segmentation/mask_outline.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

constexpr int kOutlineWindow = 10;
constexpr uint8_t kMergeSupport = 50;

// Without the last row and column, and so empty if a half axis is 0.
RoiRect window_of(HeadEllipse ellipse) {
    return {.top = ellipse.centre_y - ellipse.half_height,
            .bottom = ellipse.centre_y + ellipse.half_height - 1,
            .left = ellipse.centre_x - ellipse.half_width,
            .right = ellipse.centre_x + ellipse.half_width - 1};
}

}  // namespace

MaskBox mask_bbox(ConstPlane mask) {
    MaskBox box;
    for (int y = 0; y < mask.height; ++y) {
        if (const RowSpan extent = nonzero_span(mask, y); !extent.empty()) {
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
    const HeadEllipse ellipse = ellipse_in_box(box, scale_x, scale_y);
    int inside = 0;
    int set = 0;
    for_each_in_box(mask, window_of(ellipse), [&](int x, int y) {
        if (ellipse.contains(x, y)) {
            ++inside;
            set += mask.at(x, y) != 0;
        }
    });
    return inside > 0 ? static_cast<float>(set) / static_cast<float>(inside) : 0.0f;
}

void fill_ellipse(Plane mask, MaskBox box, float scale_x, float scale_y) {
    const HeadEllipse ellipse = ellipse_in_box(box, scale_x, scale_y);
    if (box.left == -1 || ellipse.half_height <= 0) {
        return;
    }
    // The lower half mirrors the upper, so it is cut as short as the plane's top cuts that.
    const int reach = std::min(ellipse.half_height, ellipse.centre_y);
    for (int y = ellipse.centre_y - reach; y <= std::min(ellipse.centre_y + reach, mask.height - 1); ++y) {
        const RowSpan row = ellipse.row(y);
        fill_span(mask, y, {row.first, row.last - 1}, kForeground);
    }
}

void head_width_profile(Plane mask, Scratch& scratch) {
    ScratchScope scope(scratch);
    const MaskOutline outline = trace_outline(mask, scope);
    const auto averaged = [&](std::span<const int32_t> edge) {
        const std::span<int32_t> average = scope.array<int32_t>(mask.height).first(edge.size());
        moving_average(edge, average, kOutlineWindow);
        return average;
    };
    draw_outline({outline.rows, averaged(outline.left), averaged(outline.right)}, mask);
}

void moving_average(std::span<const int32_t> input, std::span<int32_t> output, int window) {
    const auto reach = static_cast<size_t>(std::max(window / 2, 0));
    for (size_t i = 0; i < input.size(); ++i) {
        const size_t first = i - std::min(i, reach);
        const auto covered = input.subspan(first, std::min(i + reach + 1, input.size()) - first);
        output[i] = std::accumulate(covered.begin(), covered.end(), 0) / static_cast<int>(covered.size());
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
