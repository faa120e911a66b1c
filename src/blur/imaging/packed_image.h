// Pictures whose samples are interleaved, and their transfer to and from planes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "blur/imaging/types.h"
#include "imaging/yuy2.h"

namespace cvdmft::blur {

// A borrowed picture of pixel pairs as Y0 U Y1 V, row after row without gaps. The pairs run through the whole
// frame, so an odd width is safe, if meaningless.
template <typename T>
struct Yuy2View {
    T* data = nullptr;
    int width = 0;
    int height = 0;

    size_t pixel_count() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    T* pixel(size_t index) const { return data + 2 * index; }

    operator Yuy2View<const T>() const requires(!std::is_const_v<T>) { return {data, width, height}; }
};

using Yuy2Frame = Yuy2View<uint8_t>;
using ConstYuy2Frame = Yuy2View<const uint8_t>;

// The channels of a pixel side by side: Y, U, V, or blue, green, red.
using Triplet = std::array<uint8_t, 3>;
using TripletPlane = PlaneView<Triplet>;
using ConstTripletPlane = PlaneView<const Triplet>;

// Two neighbouring pixels as YUY2 holds them.
struct PixelPair {
    uint8_t left_y;
    uint8_t u;
    uint8_t right_y;
    uint8_t v;
};

inline PixelPair read_pair(ConstYuy2Frame frame, size_t pair) {
    const uint8_t* bytes = frame.pixel(2 * pair);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

inline void write_pair(Yuy2Frame frame, size_t pair, PixelPair samples) {
    uint8_t* bytes = frame.pixel(2 * pair);
    bytes[0] = samples.left_y;
    bytes[1] = samples.u;
    bytes[2] = samples.right_y;
    bytes[3] = samples.v;
}

inline PixelPair read_pair(ConstYuvPlanes planes, size_t pair) {
    return {planes.y[2 * pair], planes.u[2 * pair], planes.y[2 * pair + 1], planes.v[2 * pair + 1]};
}

inline void write_pair(YuvPlanes planes, size_t pair, PixelPair samples) {
    planes.y[2 * pair] = samples.left_y;
    planes.y[2 * pair + 1] = samples.right_y;
    planes.u[2 * pair] = planes.u[2 * pair + 1] = samples.u;
    planes.v[2 * pair] = planes.v[2 * pair + 1] = samples.v;
}

// In all of these the planes have the frame's size.

void yuy2_extract_y(ConstYuy2Frame frame, Plane luma);

// Leaves the chroma as it is.
void yuy2_put_y(ConstPlane luma, Yuy2Frame frame);

// Both pixels of a pair get the pair's U and V.
void split_yuy2(ConstYuy2Frame frame, YuvPlanes planes);

// A pair takes the U of its left pixel and the V of its right one.
void pack_yuy2(ConstYuvPlanes planes, Yuy2Frame frame);

// Shows a plane as a grey picture.
void y_to_gray_yuy2(ConstPlane luma, Yuy2Frame frame);

void planes_to_triplets(ConstYuvPlanes planes, TripletPlane image);

}  // namespace cvdmft::blur
