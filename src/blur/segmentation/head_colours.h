// The fixed colour tests of the hair and skin stages.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "blur/imaging/colour.h"
#include "blur/imaging/packed_image.h"
#include "blur/segmentation/chroma_window.h"

namespace cvdmft::blur {

// Full-range BT.601; each channel is truncated and none is clamped.
constexpr Rgb unclamped_rgb(int y, int u, int v) {
    const double blue_difference = u - kNeutralChroma;
    const double red_difference = v - kNeutralChroma;
    return {static_cast<int>(y + 1.13983 * red_difference),
            static_cast<int>(y - 0.39465 * blue_difference - 0.5806 * red_difference),
            static_cast<int>(y + 2.03211 * blue_difference)};
}

inline constexpr ChromaRange kSkinChroma{85, 135, 130, 180};

// Leaves out the greys at the edge of the range.
constexpr bool is_clear_skin(int u, int v) {
    return kSkinChroma.contains(u, v) && v >= u + 3;
}

constexpr bool is_reddish_skin(int y, int u, int v) {
    constexpr ChromaRange kReddish{85, 135, 135, 180};
    const auto [r, g, b] = unclamped_rgb(y, u, v);
    return r > g && g > b && kReddish.contains(u, v);
}

inline int chroma_offset(int chroma) {
    return std::abs(chroma - kNeutralChroma);
}

inline bool is_dark_grey(int y, int u, int v, int dark_level) {
    constexpr int kGreyLimit = 8;
    return y < dark_level && chroma_offset(u) < kGreyLimit && chroma_offset(v) < kGreyLimit;
}

}  // namespace cvdmft::blur
