/*
 * Keeps the latest masks in a ring and blends them by a weighted maximum. A push copies the mask,
 * so the caller may reuse its own plane. `next` stays 0 until the ring is full, which makes slot 0
 * the oldest at that moment; from then on a push overwrites the oldest and moves on.
 */
#include "blur/segmentation/gradual_ring.h"

#include <algorithm>

#include "imaging/vectorize.h"
#include "util/trace.h"

namespace cvdmft::blur {
namespace {

void raise_to_weighted(Plane output, ConstPlane mask, float weight) {
    Vectorized([=] {
        for (size_t i = 0; i < output.size(); ++i) {
            const auto weighted = static_cast<uint8_t>(static_cast<int>(static_cast<float>(mask[i]) * weight));
            output[i] = std::max(output[i], weighted);
        }
    });
}

}  // namespace

void gradual_push(GradualRing& ring, ConstPlane mask) {
    DbgPrint("<Gradual> idx: %d", ring.next);
    if (ring.filled < GradualRing::kSlots) {
        copy_plane(mask, ring.slots[ring.filled++]);
    } else {
        copy_plane(mask, ring.slots[ring.next]);
        ring.next = (ring.next + 1) % GradualRing::kSlots;
    }
}

ConstPlane gradual_max(GradualRing& ring) {
    constexpr int kSlots = GradualRing::kSlots;
    if (ring.filled < kSlots) {
        return ring.slots[ring.next];
    }
    // `raise_to_weighted` can only raise a value, so the previous result has to go first.
    fill_plane(ring.output, 0);
    // `next` is the oldest slot.
    for (int rank = 0; rank < kSlots; ++rank) {
        // A 255 counts as 85 in the oldest mask, 170 in the middle one and 255 in the newest.
        const float weight = static_cast<float>(rank + 1) * (1.0f / kSlots);
        raise_to_weighted(ring.output, ring.slots[(ring.next + rank) % kSlots], weight);
    }
    return ring.output;
}

}  // namespace cvdmft::blur
