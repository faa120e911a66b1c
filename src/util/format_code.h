#pragma once

#include <cstdint>

namespace cvdmft {

// The transform's own number for a media subtype. The values appear in the trace.
enum class FormatCode : int32_t {
    Unknown = -1,
    YUY2 = 256,
    MJPG = 257,
    I420 = 258,
    RGB24 = 259,
    H264 = 260,
    AVC1 = 261,
    YV12 = 262,
    NV12 = 263,
    L8 = 264,
};

// The row or column of a format in the conversion table.
constexpr int FormatIndex(FormatCode format) {
    return static_cast<int>(format) - static_cast<int>(FormatCode::YUY2);
}

}  // namespace cvdmft
