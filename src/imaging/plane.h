#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace cvdmft {

// A borrowed rectangle of samples, row after row without gaps. Pass it by value: a copy cannot be changed
// by a store through `data`, which is what lets the compiler vectorise loops over it.
template <typename T>
struct PlaneView {
    T* data = nullptr;
    int width = 0;
    int height = 0;

    size_t size() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }

    T* begin() const { return data; }
    T* end() const { return data + size(); }
    T* row(int y) const { return data + static_cast<ptrdiff_t>(y) * width; }
    T& at(int x, int y) const { return row(y)[x]; }
    T& operator[](size_t index) const { return data[index]; }

    operator PlaneView<const T>() const requires(!std::is_const_v<T>) { return {data, width, height}; }
};

using Plane = PlaneView<uint8_t>;
using ConstPlane = PlaneView<const uint8_t>;

// A plane that owns its samples.
template <typename T>
class PlaneBuffer {
public:
    PlaneBuffer() = default;
    PlaneBuffer(int width, int height, T value = T{}) { Reset(width, height, value); }

    // Takes a new size and fill; allocates only to grow.
    void Reset(int width, int height, T value = T{}) {
        m_samples.assign(static_cast<size_t>(width) * static_cast<size_t>(height), value);
        m_width = width;
        m_height = height;
    }

    PlaneView<T> view() { return {m_samples.data(), m_width, m_height}; }
    PlaneView<const T> view() const { return {m_samples.data(), m_width, m_height}; }
    operator PlaneView<T>() { return view(); }
    operator PlaneView<const T>() const { return view(); }

    T& at(int x, int y) { return view().at(x, y); }
    const T& at(int x, int y) const { return view().at(x, y); }
    const std::vector<T>& samples() const { return m_samples; }

    bool operator==(const PlaneBuffer&) const = default;

private:
    std::vector<T> m_samples;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace cvdmft
