#pragma once

#include <cstddef>
#include <cstdint>

namespace cvdmft {

struct FrameSize {
    // Keeps the length of a frame in any format within 31 bits.
    static constexpr int kMaxSide = 16384;

    int width = 0;
    int height = 0;

    bool IsValid() const { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }
    // YUY2 stores pixels in pairs.
    bool IsValidYuy2() const { return IsValid() && width % 2 == 0; }

    size_t Pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    size_t Yuy2Length() const { return Pixels() * 2; }
    size_t Rgb24Length() const { return Pixels() * 3; }
    size_t Nv12Length() const { return Pixels() + Pixels() / 2; }
    // With rows `pitch` bytes apart; the last one needs no gap behind it.
    int64_t PitchedYuy2Length(int64_t pitch) const { return pitch * (height - 1) + int64_t{width} * 2; }

    bool operator==(const FrameSize&) const = default;
};

}  // namespace cvdmft
