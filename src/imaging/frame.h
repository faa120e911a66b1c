// What the routines over whole frames share. A frame is a span of its true length and a size; its rows follow
// each other without gaps. Every routine checks the one against the other before it touches a byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "util/frame_size.h"

namespace cvdmft {

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

inline bool HoldsYuy2(ConstBytes frame, FrameSize size) {
    return size.IsValidYuy2() && frame.size() >= size.Yuy2Length();
}

// `target` is at least as long. For whole frames: GCC 12's std::ranges::copy goes byte by byte, ten times slower.
inline void CopyBytes(ConstBytes source, Bytes target) {
    std::copy(source.begin(), source.end(), target.begin());
}

// A rectangle of pixels in a frame.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Why a routine refused its arguments. The numbers appear in the trace.
enum class PixelStatus : int {
    Ok = 0,
    BadArgument = -5,
    BadSize = -6,
};

constexpr const char* StatusText(PixelStatus status) {
    switch (status) {
    case PixelStatus::Ok:
        return "no error";
    case PixelStatus::BadArgument:
        return "bad argument";
    case PixelStatus::BadSize:
        return "wrong image size or buffer length";
    }
    return "unknown status";
}

// Memory that its owner keeps from frame to frame, because touching fresh pages costs more than the pixel work.
class WorkBuffer {
public:
    // `length` bytes of no particular content, valid until the next call. Allocates only to grow.
    Bytes Take(size_t length) {
        if (m_bytes.size() < length) {
            m_bytes = std::vector<uint8_t>(length);
        }
        return {m_bytes.data(), length};
    }

    size_t Capacity() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

}  // namespace cvdmft
