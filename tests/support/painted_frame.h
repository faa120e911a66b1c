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
            frame.bytes[(y * type.size.width + x) * 2] = static_cast<uint8_t>(std::lround(luma(x, y)));
        }
    }
    return host::Convert(frame, type.format);
}

// Smooth, so that any way of scaling gives nearly the same, and unlike itself when it is moved, turned or mirrored.
inline double Landscape(double x, double y) {
    return 126 + 50 * std::sin(x / 23) + 50 * std::sin(y / 17 + x / 90);
}

}  // namespace cvdmft::test
