// Slow, direct forms of the plane routines, for the fast ones to be held against.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "blur/imaging/packed_image.h"
#include "blur/imaging/types.h"
#include "support/planes.h"

namespace cvdmft::test {

struct Size {
    int width;
    int height;
};

// Degenerate, odd, and wide enough for a vector loop with a remainder.
inline constexpr Size kAwkwardSizes[] = {{1, 1}, {1, 6}, {7, 1}, {2, 2}, {3, 3}, {6, 5}, {37, 19}, {102, 24}};

template <typename T = uint8_t, typename Pixel>
PlaneBuffer<T> Drawn(Size size, Pixel pixel) {
    PlaneBuffer<T> image(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            image.at(x, y) = static_cast<T>(pixel(x, y));
        }
    }
    return image;
}

template <typename T>
Size SizeOf(const PlaneBuffer<T>& image) {
    return {image.view().width, image.view().height};
}

inline Image Noise(Size size, unsigned seed = 1) {
    return RandomImage(size.width, size.height, seed);
}

// A quarter background, a quarter foreground, and every level between.
inline Image NoisyMask(Size size, unsigned seed = 2) {
    const Image noise = Noise(size, seed);
    return Drawn(size, [&](int x, int y) { return std::clamp(2 * noise.at(x, y) - 128, 0, 255); });
}

// The pixels of the window around (x, y) that lie on the image.
template <typename T>
std::vector<T> Window(const PlaneBuffer<T>& image, int x, int y, int reach_x, int reach_y) {
    std::vector<T> pixels;
    for (int j = std::max(y - reach_y, 0); j <= std::min(y + reach_y, image.view().height - 1); ++j) {
        for (int i = std::max(x - reach_x, 0); i <= std::min(x + reach_x, image.view().width - 1); ++i) {
            pixels.push_back(image.at(i, j));
        }
    }
    return pixels;
}

template <typename T>
T Replicated(const PlaneBuffer<T>& image, int x, int y) {
    return image.at(std::clamp(x, 0, image.view().width - 1), std::clamp(y, 0, image.view().height - 1));
}

// `mean(sum, count, centre)` along the rows, then down the columns.
template <typename T, typename Mean>
PlaneBuffer<T> SeparableMean(const PlaneBuffer<T>& image, int radius, Mean mean) {
    const auto pass = [&](const PlaneBuffer<T>& from, int reach_x, int reach_y) {
        return Drawn<T>(SizeOf(from), [&](int x, int y) {
            const std::vector<T> window = Window(from, x, y, reach_x, reach_y);
            decltype(T{} + int64_t{}) sum = 0;
            for (const T value : window) {
                sum += value;
            }
            return mean(sum, static_cast<int>(window.size()), from.at(x, y));
        });
    };
    return pass(pass(image, radius, 0), 0, radius);
}

inline constexpr auto kQuotient = [](auto sum, int count, auto) { return sum / count; };

inline constexpr auto kTableQuotient = [](int64_t sum, int count, auto) {
    return (count & (count - 1)) == 0 ? sum / count : (sum * (32768 / count + 1)) >> 15;
};

// The value at (x, y) between samples that stand at the even pixels of the even rows.
template <typename Sample>
int Interpolated(int x, int y, Sample sample) {
    const auto in_row = [&](int row) {
        return x % 2 == 0 ? sample(x, row) : (sample(x - 1, row) + sample(x + 1, row)) / 2;
    };
    return y % 2 == 0 ? in_row(y) : (in_row(y - 1) + in_row(y + 1)) / 2;
}

struct YuvImage {
    Image y, u, v;

    operator blur::YuvPlanes() { return {y, u, v}; }
    operator blur::ConstYuvPlanes() const { return {y, u, v}; }
    bool operator==(const YuvImage&) const = default;
};

inline YuvImage YuvNoise(Size size, unsigned seed = 1) {
    return {Noise(size, seed), Noise(size, seed + 100), Noise(size, seed + 200)};
}

inline blur::Yuy2Frame AsYuy2(Image& bytes) {
    return {bytes.view().data, bytes.view().width / 2, bytes.view().height};
}

}  // namespace cvdmft::test
