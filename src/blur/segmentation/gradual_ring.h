// The last few head masks, so that a moving outline fades out instead of jumping.
#pragma once

#include <vector>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct GradualRing {
    static constexpr int kSlots = 3;

    explicit GradualRing(int width = kHalfWidth, int height = kHalfHeight)
        : slots(kSlots, PlaneBuffer<uint8_t>(width, height)), output(width, height) {}

    int next = 0;  // The slot that the next push overwrites; 0 while the ring fills.
    int filled = 0;
    std::vector<PlaneBuffer<uint8_t>> slots;
    PlaneBuffer<uint8_t> output;
};

// `mask` has the ring's size.
void gradual_push(GradualRing& ring, ConstPlane mask);

// The maximum of the masks, each the fainter the older it is; the first mask while the ring fills. Valid until
// the next call on the ring.
ConstPlane gradual_max(GradualRing& ring);

}  // namespace cvdmft::blur
