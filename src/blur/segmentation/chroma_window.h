#pragma once

#include <cstdint>

namespace cvdmft::blur {

// The colours that a stage takes for skin. All limits are inclusive.
struct ChromaWindow {
    uint8_t min_u = 0;
    uint8_t max_u = 0;
    uint8_t min_v = 0;
    uint8_t max_v = 0;
    uint8_t min_v_over_u = 0;

    // Without short cuts, so that loops over it vectorise.
    constexpr bool contains(uint8_t u, uint8_t v) const {
        return (u >= min_u) & (u <= max_u) & (v >= min_v) & (v <= max_v) & (v >= u + min_v_over_u);
    }
};

}  // namespace cvdmft::blur
