#include "imaging/jpeg_markers.h"

#include <algorithm>

#include "util/trace.h"

namespace cvdmft {
namespace {

enum Marker : uint16_t {
    kSof0 = 0xFFC0,
    kDht = 0xFFC4,
    kRst0 = 0xFFD0,
    kRst7 = 0xFFD7,
    kSoi = 0xFFD8,
    kEoi = 0xFFD9,
    kSos = 0xFFDA,
    kDqt = 0xFFDB,
    kDri = 0xFFDD,
    kApp0 = 0xFFE0,
};

constexpr size_t kMarkerSize = 2;
constexpr size_t kMinApp0Length = 16;
constexpr size_t kDriLength = 4;
constexpr size_t kEndMarkerReach = 4096;
constexpr uint8_t kJfifIdentifier[] = "JFIF";

// 0 past the end, which is no marker and no valid length.
uint16_t BigEndianAt(ConstBytes bytes, size_t offset) {
    return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]) : 0;
}

bool IsKnownSegment(uint16_t marker) {
    return marker == kApp0 || marker == kDqt || marker == kSof0 || marker == kDht || marker == kSos || marker == kDri;
}

// `segment` begins with its length.
bool IsValidSegment(uint16_t marker, ConstBytes segment) {
    if (marker == kApp0) {
        return segment.size() >= kMinApp0Length &&
               std::equal(std::begin(kJfifIdentifier), std::end(kJfifIdentifier), segment.begin() + 2);
    }
    return marker != kDri || segment.size() >= kDriLength;
}

bool ReachesEndMarker(ConstBytes rest) {
    bool inScan = false;
    while (!rest.empty() && BigEndianAt(rest, 0) != kEoi) {
        const uint16_t marker = BigEndianAt(rest, 0);
        if (IsKnownSegment(marker)) {
            rest = rest.subspan(kMarkerSize);
            const size_t length = BigEndianAt(rest, 0);
            if (length > rest.size() || !IsValidSegment(marker, rest.first(length))) {
                return false;
            }
            rest = rest.subspan(length);
            inScan = inScan || marker == kSos;
        } else if (inScan) {
            rest = rest.subspan(1);
        } else if (marker >= kRst0 && marker <= kRst7) {
            rest = rest.subspan(kMarkerSize);
        } else {
            return false;
        }
    }
    return !rest.empty();
}

}  // namespace

bool CheckJpegHeader(ConstBytes jpeg) {
    if (BigEndianAt(jpeg, 0) == kSoi && ReachesEndMarker(jpeg.subspan(kMarkerSize))) {
        return true;
    }
    DbgPrint("<DMFT> ----: CheckJpegHeader failed.\n");
    return false;
}

RestartSearch FindJpegRestartInterval(ConstBytes jpeg) {
    for (size_t offset = 0; offset + kMarkerSize + kDriLength <= jpeg.size(); ++offset) {
        const uint16_t marker = BigEndianAt(jpeg, offset);
        if (marker == kDri) {
            return {.interval = BigEndianAt(jpeg, offset + 4)};
        }
        if (marker == kSos) {
            return {.interval = std::nullopt, .reachedScan = true};
        }
    }
    return {};
}

bool StartsAsJpeg(ConstBytes data) {
    return BigEndianAt(data, 0) == kSoi;
}

bool HasJpegEndMarker(ConstBytes jpeg) {
    for (size_t offset = jpeg.size() - std::min(jpeg.size(), kEndMarkerReach); offset < jpeg.size(); ++offset) {
        if (BigEndianAt(jpeg, offset) == kEoi) {
            return true;
        }
    }
    return false;
}

}  // namespace cvdmft
