// Integer BT.601 conversions (studio range) and the tests for skin colour, one pixel at a time.
#pragma once

#include <algorithm>
#include <cstdint>

#include "blur/imaging/packed_image.h"
#include "imaging/rgb.h"

namespace cvdmft::blur {

struct Yuv {
    int y = 0;
    int u = 0;
    int v = 0;

    bool operator==(const Yuv&) const = default;
};

constexpr Rgb yuv_to_rgb(int y, int u, int v) {
    return YuvToRgb(y, u, v);
}

// Channels of 0..255 give samples of 0..255.
constexpr Yuv rgb_to_yuv(Rgb colour) {
    return {.y = ((66 * colour.r + 129 * colour.g + 25 * colour.b) >> 8) + 16,
            .u = ((112 * colour.b - 74 * colour.g - 38 * colour.r) >> 8) + 128,
            .v = ((112 * colour.r - 94 * colour.g - 18 * colour.b) >> 8) + 128};
}

constexpr Rgb left_colour(PixelPair pair) {
    return yuv_to_rgb(pair.left_y, pair.u, pair.v);
}

constexpr Rgb right_colour(PixelPair pair) {
    return yuv_to_rgb(pair.right_y, pair.u, pair.v);
}

// The chroma is picked, not averaged: U from the left pixel and V from the right one.
constexpr PixelPair pair_of(Rgb left_pixel, Rgb right_pixel) {
    const Yuv left = rgb_to_yuv(left_pixel);
    const Yuv right = rgb_to_yuv(right_pixel);
    return {static_cast<uint8_t>(left.y), static_cast<uint8_t>(left.u), static_cast<uint8_t>(right.y),
            static_cast<uint8_t>(right.v)};
}

// The skin tests use & rather than &&: without branches the loops over them vectorise.
constexpr bool skin_max_test(int r, int g, int b) {
    return (r > g) & (g > b);
}

constexpr bool skin_polygon_test(double cr, double cb) {
    return (cr <= 1.5862 * cb + 20.0) & (cr >= 0.3448 * cb + 76.2069) & (cr >= 234.5652 - 4.5652 * cb) &
           (cr <= 301.75 - 1.15 * cb) & (cr <= 432.85 - 2.2857 * cb);
}

// Both tests on one pixel.
constexpr bool is_skin_colour(int y, int u, int v) {
    const Rgb colour = yuv_to_rgb(y, u, v);
    const bool in_polygon = skin_polygon_test(v, u);
    return skin_max_test(colour.r, colour.g, colour.b) & in_polygon;
}

}  // namespace cvdmft::blur
