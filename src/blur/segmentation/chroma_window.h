// The colours that a stage takes for skin. The tests take no short cuts, so that loops over them vectorise.
#pragma once

namespace cvdmft::blur {

// Closed ranges of U and V.
struct ChromaRange {
    int u_low = 0;
    int u_high = 0;
    int v_low = 0;
    int v_high = 0;

    constexpr bool contains(int u, int v) const { return (u >= u_low) & (u <= u_high) & (v >= v_low) & (v <= v_high); }
};

// A range without its greyish corner.
struct ChromaWindow {
    ChromaRange range;
    int min_v_over_u = 0;

    constexpr bool contains(int u, int v) const {
        const bool in_range = range.contains(u, v);
        return in_range & (v >= u + min_v_over_u);
    }
};

}  // namespace cvdmft::blur
