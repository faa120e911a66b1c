/*
 * Numbers blobs by scanning for an unclaimed set pixel and flooding from it with the same claim
 * test.
 */
#include "blur/segmentation/library/connected_components.h"

#include <vector>

#include "blur/segmentation/flood_fill.h"

namespace cvdmft::blur {

int label_components(ConstPlane mask, PlaneBuffer<uint32_t>& labels) {
    labels.Reset(mask.width, mask.height);
    std::vector<Position> queue(mask.size());
    const RoiRect interior{.top = 1, .bottom = mask.height - 2, .left = 1, .right = mask.width - 2};
    uint32_t count = 0;
    // Sees `count` by reference, so the label moves on only after a flood has ended. The interior
    // test comes first and keeps floods off the border.
    const auto claim = [&](Position at) {
        return box_contains(interior, at.x, at.y) && mask.at(at.x, at.y) != 0 && claim_label(labels, at, count + 1);
    };
    for_each_in_box(mask, interior, [&](int x, int y) {
        if (claim({x, y})) {
            flood_8(mask, {x, y}, queue, claim);
            ++count;
        }
    });
    return static_cast<int>(count);
}

}  // namespace cvdmft::blur
