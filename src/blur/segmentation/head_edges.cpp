#include "blur/segmentation/head_edges.h"

#include <algorithm>
#include <cstdlib>

#include "blur/segmentation/box_walk.h"
#include "blur/segmentation/head_colours.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

using Brightness = PlaneView<int16_t>;

// R + G + B of the pixels in and next to `box`, in a plane with a frame of zeros that stand for the neighbours
// outside the picture.
Brightness framed_brightness(ConstYuvPlanes picture, RoiRect box, ScratchScope& scope) {
    const Brightness framed = scope.filled_plane<int16_t>(picture.y.width + 2, picture.y.height + 2);
    const RoiRect needed{.top = box.top - 1, .bottom = box.bottom + 1, .left = box.left - 1, .right = box.right + 1};
    Vectorized([=] {
        for_each_in_box(picture.y, needed, [=](int x, int y) {
            const auto [r, g, b] = unclamped_rgb(picture.y.at(x, y), picture.u.at(x, y), picture.v.at(x, y));
            framed.at(x + 1, y + 1) = static_cast<int16_t>(r + g + b);
        });
    });
    return framed;
}

// The gradient is taken `across` the edge and smoothed `along` it; both are offsets in the framed plane.
void rgb_sobel(ConstYuvPlanes picture, Plane edges, RoiRect box, ptrdiff_t across, ptrdiff_t along, Scratch& scratch) {
    fill_plane(edges, 0);
    if (box.top < 0 || box.left < 0) {
        return;
    }
    ScratchScope scope(scratch);
    const Brightness framed = framed_brightness(picture, box, scope);
    Vectorized([=] {
        for_each_in_box(edges, box, [=](int x, int y) {
            const int16_t* centre = &framed.at(x + 1, y + 1);
            const auto gradient = [=](const int16_t* at) { return at[across] - at[-across]; };
            const int sum = gradient(centre - along) + 2 * gradient(centre) + gradient(centre + along);
            edges.at(x, y) = static_cast<uint8_t>(std::min(std::abs(sum) / 8, 255));
        });
    });
}

}  // namespace

RoiRect widen_head_box(RoiRect head, RoiRect prev_head, int width) {
    if (head.top >= 0 && prev_head.left >= 0) {
        const int margin = (prev_head.right - prev_head.left + 1) / 4;
        head.left = std::max(head.left - margin, 0);
        head.right = std::min(head.right + margin, width - 1);
    }
    return head;
}

void rgb_sobel_x(ConstYuvPlanes picture, Plane edges, RoiRect box, Scratch& scratch) {
    rgb_sobel(picture, edges, box, 1, picture.y.width + 2, scratch);
}

void rgb_sobel_y(ConstYuvPlanes picture, Plane edges, RoiRect box, Scratch& scratch) {
    rgb_sobel(picture, edges, box, picture.y.width + 2, 1, scratch);
}

void horizontal_gradient_x8(ConstPlane input, Plane output) {
    Vectorized([=] {
        for_each_in_box(
            input, {.top = 0, .bottom = input.height - 1, .left = 1, .right = input.width - 1},
            [=](int x, int y) { output.at(x, y) = clamp_to_byte(8 * std::abs(input.at(x - 1, y) - input.at(x, y))); });
    });
}

void edge_and_mask(ConstPlane edges_a, ConstPlane edges_b, Plane mask, int threshold) {
    Vectorized([=] {
        for (size_t i = 0; i < mask.size(); ++i) {
            mask[i] = std::min(edges_a[i], edges_b[i]) > threshold ? kForeground : kBackground;
        }
    });
}

}  // namespace cvdmft::blur
