// Conversions between frame formats of one size. They keep no state; any thread may call.
//
// RGB24 is blue, green, red, and converts by limited-range BT.601. A colour JPEG carries YCbCr as it is.
#pragma once

#include <optional>

#include "imaging/frame.h"

namespace cvdmft {

struct ConvertOptions {
    static constexpr uint32_t kNoRestartMarkers = 1;
    static constexpr uint32_t kRestartMarkers = 2;
    static constexpr uint32_t kTopDown = 4;

    // For a JPEG target, what is known of the camera's restart markers. RGB24 is bottom-up if this is 0 and
    // top-down for any other value.
    uint32_t flags = 0;
    // The restart interval that goes with kRestartMarkers.
    uint64_t extra = 0;

    bool IsBottomUp() const { return flags == 0; }
};

// The number of bytes written to the target, or nothing after a failure.
using ConvertResult = std::optional<size_t>;

// Fails without writing if `source` is shorter than a frame of `size` or `target` cannot hold one. Only the JPEG
// conversions can fail later, and then leave part of a picture in `target`. The two must not overlap.
using ConvertFunction = ConvertResult (*)(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options);

// Baseline 4:2:2 at quality 92. `source` must be exactly one frame.
ConvertResult YUY2ToMJPG(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});
// Takes colour JPEGs of any sampling and gray ones; refuses one of another size, and one that is cut short.
ConvertResult MJPGToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

ConvertResult YUY2ToRGB24(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});
ConvertResult RGB24ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

// These need an even height.
ConvertResult YUY2ToNV12(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});
ConvertResult NV12ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

ConvertResult YUY2ToL8(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});
ConvertResult L8ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

// Expands a frame of bare luma that a camera sends under the YUY2 type.
inline ConvertResult Y8ToYUY2(ConstBytes source, FrameSize size, Bytes target) {
    return L8ToYUY2(source, size, target);
}

}  // namespace cvdmft
