// Small planes for the tests of the pixel code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string_view>

#include "imaging/plane.h"

namespace cvdmft {

template <typename T>
void PrintTo(const PlaneBuffer<T>& plane, std::ostream* out) {
    const PlaneView<const T> view = plane.view();
    *out << view.width << "x" << view.height;
    for (int y = 0; y < view.height && view.size() <= 1024; ++y) {
        *out << '\n';
        for (int x = 0; x < view.width; ++x) {
            *out << ' ' << +view.at(x, y);
        }
    }
}

namespace test {

using Image = PlaneBuffer<uint8_t>;

inline Image ImageOf(std::initializer_list<std::initializer_list<uint8_t>> rows) {
    Image image(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    uint8_t* out = image.view().data;
    for (const auto& row : rows) {
        out = std::copy(row.begin(), row.end(), out);
    }
    return image;
}

// A mask drawn as text: '#' is 255, anything else 0.
inline Image MaskOf(std::initializer_list<std::string_view> rows) {
    Image mask(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    uint8_t* out = mask.view().data;
    for (const std::string_view row : rows) {
        for (const char pixel : row) {
            *out++ = pixel == '#' ? 255 : 0;
        }
    }
    return mask;
}

inline Image RandomImage(int width, int height, unsigned seed) {
    Image image(width, height);
    std::mt19937 random(seed);
    for (uint8_t& pixel : image.view()) {
        pixel = static_cast<uint8_t>(random());
    }
    return image;
}

inline void FillRectangle(Plane plane, int left, int top, int width, int height, uint8_t value) {
    for (int y = top; y < top + height; ++y) {
        std::fill_n(plane.row(y) + left, width, value);
    }
}

}  // namespace test
}  // namespace cvdmft
