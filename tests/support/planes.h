// Small planes for the tests of the pixel code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string_view>
#include <vector>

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

// An output plane with guard bytes before and after it, which show a store that misses the plane. It starts from
// `start`, which should differ from what the reference gives, so that an unwritten pixel shows too.
class GuardedPlane {
public:
    static constexpr size_t kGuardBytes = 64;
    static constexpr uint8_t kGuard = 0xA5;

    explicit GuardedPlane(const Image& start)
        : m_width(start.view().width),
          m_height(start.view().height),
          m_bytes(start.samples().size() + 2 * kGuardBytes, kGuard) {
        std::ranges::copy(start.samples(), m_bytes.begin() + kGuardBytes);
    }

    Plane view() { return {m_bytes.data() + kGuardBytes, m_width, m_height}; }
    operator Plane() { return view(); }

    Image image() const {
        Image image(m_width, m_height);
        std::copy_n(m_bytes.begin() + kGuardBytes, image.view().size(), image.view().data);
        return image;
    }

    bool guards_intact() const {
        const auto intact = [](auto first, auto last) {
            return std::all_of(first, last, [](uint8_t b) { return b == kGuard; });
        };
        return intact(m_bytes.begin(), m_bytes.begin() + kGuardBytes) &&
               intact(m_bytes.end() - kGuardBytes, m_bytes.end());
    }

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_bytes;
};

}  // namespace test
}  // namespace cvdmft
