#include "blur/segmentation/largest_blobs.h"

#include <limits>

#include "imaging/vectorize.h"

namespace cvdmft::blur {
namespace {

struct Blob {
    uint32_t label = std::numeric_limits<uint32_t>::max();
    int size = 0;
};

int flood_blob(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed, RoiRect fence) {
    labels.at(seed.x, seed.y) = label;
    return flood_4_inner(mask, seed, queue, [=](Position to) {
        return mask.at(to.x, to.y) == kForeground && box_contains(fence, to.x, to.y) && claim_label(labels, to, label);
    });
}

void keep_blobs(Plane mask, Labels labels, uint32_t first, uint32_t second) {
    Vectorized([=] {
        for (size_t i = 0; i < mask.size(); ++i) {
            const uint32_t label = labels[i];
            mask[i] = label == first || label == second ? kForeground : kBackground;
        }
    });
}

}  // namespace

int flood_blob_left(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed, int middle,
                    int last_row) {
    return flood_blob(mask, labels, queue, label, seed, {.top = 0, .bottom = last_row, .left = 0, .right = middle});
}

int flood_blob_right(ConstPlane mask, Labels labels, FloodQueue queue, uint32_t label, Position seed, int middle,
                     int last_row) {
    return flood_blob(mask, labels, queue, label, seed,
                      {.top = 0, .bottom = last_row, .left = middle, .right = mask.width - 1});
}

void label_largest_blobs(Plane mask, int left, int right, int last_row, Scratch& scratch) {
    if (left < 0 || last_row < 0) {
        return;
    }
    ScratchScope scope(scratch);
    const Labels labels = scope.filled_plane<uint32_t>(mask.width, mask.height);
    const FloodQueue queue = scope.array<Position>(mask.size());
    const int middle = (left + right) / 2;

    Blob largest_left;
    Blob largest_right;
    uint32_t label = 0;
    for_each_in_box(mask, {.top = 0, .bottom = last_row - 1, .left = left, .right = right}, [&](int x, int y) {
        if (mask.at(x, y) == kForeground && labels.at(x, y) == 0) {
            const auto flood_side = x <= middle ? flood_blob_left : flood_blob_right;
            Blob& largest = x <= middle ? largest_left : largest_right;
            const int size = flood_side(mask, labels, queue, ++label, {x, y}, middle, last_row);
            if (size > largest.size) {
                largest = {label, size};
            }
        }
    });
    keep_blobs(mask, labels, largest_left.label, largest_right.label);
}

}  // namespace cvdmft::blur
