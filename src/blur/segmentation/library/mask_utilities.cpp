#include "blur/segmentation/library/mask_utilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "blur/imaging/morphology.h"
#include "blur/imaging/primitives.h"
#include "blur/segmentation/box_statistics.h"
#include "blur/segmentation/distance_transform.h"

namespace cvdmft::blur {

int template_set_box(TemplateRec& record, MaskBox box) {
    record.box = box;
    return box.bottom;
}

int roi_pixel_sum(ConstPlane plane, MaskBox box) {
    if (box.left == -1) {
        return -1;
    }
    box = clip_to_plane(box, plane);
    --box.right;
    --box.bottom;
    return sum_in_box(plane, box, [plane](int x, int y) { return plane.at(x, y); });
}

PlaneBuffer<uint8_t> dilate_copy(ConstPlane source, int iterations, Scratch& scratch) {
    PlaneBuffer<uint8_t> dilated(source.width, source.height);
    copy_plane(source, dilated);
    dilate(dilated, iterations, scratch);
    return dilated;
}

void swap_matrix_rows(std::span<std::array<double, 6>> matrix, int row_a, int row_b) {
    std::swap(matrix[row_a], matrix[row_b]);
}

void tile_planes_2x2(const std::array<ConstPlane, 4>& planes, Plane destination) {
    const int width = destination.width / 2;
    const int height = destination.height / 2;
    fill_plane(destination, 0);
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int y = 0; planes[quarter].data && y < height; ++y) {
            std::copy_n(planes[quarter].row(y), width, &destination.at(quarter % 2 * width, quarter / 2 * height + y));
        }
    }
}

void lift_highlights(Plane plane, int gain) {
    constexpr int kKnee = 235;
    for (uint8_t& value : plane) {
        const int lift = std::max(value - kKnee, 0) * 255 / (255 - kKnee);
        value = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{value} * gain / 256 + lift, 0, 255));
    }
}

void trim_mask_edge(Plane mask, ConstPlane support, int& counter, float ratio, Scratch& scratch) {
    if (static_cast<float>(counter) * ratio >= 1.0f) {
        --counter;
        return;
    }
    ScratchScope scope(scratch);
    const Plane both = scope.copy_of(mask);
    max_planes(both, support);
    const PlaneView<float> distance = scope.plane<float>(mask.width, mask.height);
    distance_transform(both, distance, scratch);
    const float band = plane_max_f32({distance.data, distance.size()}) * ratio;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (distance[i] < band && support[i] == 0) {
            mask[i] = kBackground;
        }
    }
}

}  // namespace cvdmft::blur
