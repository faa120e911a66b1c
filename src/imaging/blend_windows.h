#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace cvdmft {

// Eight bytes of a target row, each a blend of two out of sixteen consecutive bytes of a source row.
struct BlendWindow {
    static constexpr int kSourceBytes = 16;
    static constexpr int kTargetBytes = 8;

    uint8_t samples[kTargetBytes][2];  // Counted from `start`.
    uint16_t weights[kTargetBytes];    // The share of the second sample, out of 256.
    uint16_t start;
};

// Writes the windows one after the other, rounded to nearest, and gives the number of bytes written. That is 0 on a
// processor that cannot shuffle bytes.
size_t BlendWindows(const uint8_t* row, std::span<const BlendWindow> windows, uint8_t* out);

}  // namespace cvdmft
