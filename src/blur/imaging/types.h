// The small types that all routines of the blur engine share.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "imaging/plane.h"

namespace cvdmft::blur {

// The stages work at these sizes whatever the frame's, so their cost does not grow with the camera's resolution.
inline constexpr int kFullWidth = 640;
inline constexpr int kFullHeight = 360;
inline constexpr int kHalfWidth = 320;
inline constexpr int kHalfHeight = 180;

inline constexpr uint8_t kBackground = 0;
inline constexpr uint8_t kForeground = 255;

// Three planes of one picture, with a U and a V sample for every pixel.
template <typename T>
struct YuvView {
    PlaneView<T> y;
    PlaneView<T> u;
    PlaneView<T> v;

    operator YuvView<const T>() const requires(!std::is_const_v<T>) { return {y, u, v}; }
};

using YuvPlanes = YuvView<uint8_t>;
using ConstYuvPlanes = YuvView<const uint8_t>;

struct Position {
    int x = 0;
    int y = 0;

    bool operator==(const Position&) const = default;
};

// A box with inclusive edges. A cleared box holds -1 in all four.
struct RoiRect {
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;

    bool operator==(const RoiRect&) const = default;
};

// The mask routines' name for a box; they take a `left` of -1 for "no box", where the tracking looks at `top`.
using MaskBox = RoiRect;

// The columns `first` to `last` of a row, inclusive; empty by default.
struct RowSpan {
    int first = std::numeric_limits<int>::max();
    int last = -1;

    bool empty() const { return first > last; }
    int length() const { return empty() ? 0 : last - first + 1; }

    void include(int x) { *this = {std::min(first, x), std::max(last, x)}; }
    RowSpan within(int left, int right) const { return {std::max(first, left), std::min(last, right)}; }
};

constexpr bool is_empty(RoiRect box) {
    return box.top > box.bottom || box.left > box.right;
}

constexpr bool box_contains(RoiRect box, int x, int y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

template <typename T>
constexpr RoiRect whole_plane(PlaneView<T> plane) {
    return {.top = 0, .bottom = plane.height - 1, .left = 0, .right = plane.width - 1};
}

// The part of `box` that lies on `plane`; inverted, so that loops over it do nothing, if there is none.
template <typename T>
RoiRect clip_to_plane(RoiRect box, PlaneView<T> plane) {
    return {.top = std::max(box.top, 0),
            .bottom = std::min(box.bottom, plane.height - 1),
            .left = std::max(box.left, 0),
            .right = std::min(box.right, plane.width - 1)};
}

// The square neighbourhood of a pixel, 3x3 by default.
constexpr RoiRect box_around(int x, int y, int radius = 1) {
    return {.top = y - radius, .bottom = y + radius, .left = x - radius, .right = x + radius};
}

// Calls visit(x, y) row by row for the part of `box` that lies on `plane`.
template <typename T, typename Visit>
void for_each_in_box(PlaneView<T> plane, RoiRect box, Visit visit) {
    const RoiRect clipped = clip_to_plane(box, plane);
    for (int y = clipped.top; y <= clipped.bottom; ++y) {
        for (int x = clipped.left; x <= clipped.right; ++x) {
            visit(x, y);
        }
    }
}

// Unlike std::clamp these take the upper limit first and allow the limits to cross.
constexpr int ClipInt(int value, int upper, int lower) {
    return value > upper ? upper : std::max(value, lower);
}

constexpr int clamp_int(int value, int upper, int lower) {
    return ClipInt(value, upper, lower);
}

constexpr double ClipDouble(double value, double upper, double lower) {
    return value > upper ? upper : std::max(lower, value);
}

constexpr uint8_t clamp_to_byte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

inline void copy_plane(ConstPlane source, Plane destination) {
    std::copy(source.begin(), source.end(), destination.begin());
}

inline void fill_plane(Plane plane, uint8_t value) {
    std::fill(plane.begin(), plane.end(), value);
}

}  // namespace cvdmft::blur
