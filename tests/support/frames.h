// Whole frames for the tests, benchmarks and fuzzers of the pixel code.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "imaging/frame.h"

namespace cvdmft::test {

// Of exactly its length, so that the sanitizer sees any access behind it.
using Frame = std::vector<uint8_t>;

struct Yuv {
    double y;
    double cb = 128;
    double cr = 128;
};

// `paint(x, y)` gives a Yuv; a pair takes the chroma of its first pixel.
template <typename Paint>
Frame PaintYuy2(FrameSize size, Paint paint) {
    const auto byte = [](double value) { return static_cast<uint8_t>(std::clamp(std::round(value), 0.0, 255.0)); };
    Frame frame(size.Yuy2Length());
    uint8_t* out = frame.data();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; x += 2) {
            const Yuv first = paint(x, y);
            for (const double sample : {first.y, first.cb, Yuv{paint(x + 1, y)}.y, first.cr}) {
                *out++ = byte(sample);
            }
        }
    }
    return frame;
}

inline Yuv PixelOf(const Frame& yuy2, FrameSize size, int x, int y) {
    const uint8_t* pair = &yuy2.at((static_cast<size_t>(y) * size.width + x / 2 * 2) * 2);
    return {1.0 * pair[x % 2 * 2], 1.0 * pair[1], 1.0 * pair[3]};
}

// Gentle waves that differ in each component and direction. The luma uses the full range of a byte.
inline Yuv Waves(double x, double y) {
    return {128 + 70 * std::sin(x / 11) + 57 * std::sin(y / 7), 110 + 40 * std::sin(x / 37 + y / 29),
            150 + 40 * std::cos(x / 31 - y / 41)};
}

// Waves under a sensor's noise, which is what makes a JPEG expensive.
inline Frame NoisyScene(FrameSize size) {
    std::minstd_rand random(1);
    const auto noise = [&](int reach) { return static_cast<int>(random() % (2 * reach + 1)) - reach; };
    return PaintYuy2(size, [&](int x, int y) {
        const Yuv pixel = Waves(x / 4.0, y / 4.0);
        return Yuv{pixel.y + noise(5), pixel.cb + noise(2), pixel.cr + noise(2)};
    });
}

inline Frame RandomBytes(size_t length, unsigned seed = 1) {
    std::mt19937 random(seed);
    Frame bytes(length);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<uint8_t>(random()); });
    return bytes;
}

// 256 if the lengths differ.
inline int MaxDifference(ConstBytes a, ConstBytes b) {
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        largest = std::max(largest, std::abs(a[i] - b[i]));
    }
    return largest;
}

}  // namespace cvdmft::test
