#pragma once

#include <cmath>

#include "host/frame.h"

namespace cvdmft::test {

// A grey picture whose luma is `luma(x, y)`, in any format.
template <typename Luma>
host::Frame PaintedFrame(const host::VideoType& type, Luma luma) {
    host::Frame frame{{FormatCode::YUY2, type.size, type.rate}, host::ByteString(type.size.Yuy2Length(), 128)};
    for (int y = 0; y < type.size.height; ++y) {
        for (int x = 0; x < type.size.width; ++x) {
            frame.bytes[(y * type.size.width + x) * 2] = static_cast<uint8_t>(luma(x, y) + 0.5);
        }
    }
    return host::Convert(frame, type.format);
}

// Smooth, so that any way of scaling gives nearly the same, and unlike itself when it is moved, turned or mirrored.
inline double Landscape(double x, double y) {
    // Arcs of a parabola, since this runtime's sine is slow.
    const auto wave = [](double periods) {
        const double phase = 2 * (periods + 1 - static_cast<int>(periods + 1)) - 1;
        return 4 * phase * (1 - std::abs(phase));
    };
    return 126 + 50 * wave(x / 145) + 50 * wave(y / 107 + x / 565);
}

}  // namespace cvdmft::test
