// The layout of YUY2, for the routines that walk its bytes: Y0, Cb, Y1, Cr for each pair of pixels.
#pragma once

#include <algorithm>
#include <cstring>

#include "imaging/frame.h"
#include "imaging/plane.h"

namespace cvdmft {

inline constexpr uint8_t kBlackLuma = 16;
inline constexpr uint8_t kNeutralChroma = 128;

// A frame as a plane of bytes, two to a pixel.
template <typename T>
PlaneView<T> Yuy2Bytes(std::span<T> frame, FrameSize size) {
    return {frame.data(), size.width * 2, size.height};
}

constexpr int RoundDownToEven(int value) {
    return value & ~1;
}

constexpr uint8_t SaturateToByte(int64_t value) {
    return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255));
}

// Frames come at any alignment.
template <typename Word>
Word LoadWord(const uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

template <typename Word>
void StoreWord(uint8_t* bytes, Word word) {
    std::memcpy(bytes, &word, sizeof word);
}

}  // namespace cvdmft
