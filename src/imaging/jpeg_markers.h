// Looks at the markers of a JPEG stream without decoding it. Nothing reads past the span.
#pragma once

#include <optional>

#include "imaging/frame.h"

namespace cvdmft {

// Whether this is a plain baseline JFIF stream, well formed up to its end marker. A failure is traced.
bool CheckJpegHeader(ConstBytes jpeg);

struct RestartSearch {
    std::optional<uint16_t> interval;
    // The search ended at the start of the scan, so the stream has no restart interval.
    bool reachedScan = false;
};

RestartSearch FindJpegRestartInterval(ConstBytes jpeg);

// Whether the data begins with a JPEG's start-of-image marker. Raw pixels of a frame that does not match its type
// seldom do.
bool StartsAsJpeg(ConstBytes data);

// Whether there is an end marker in the last 4,096 bytes.
bool HasJpegEndMarker(ConstBytes jpeg);

}  // namespace cvdmft
