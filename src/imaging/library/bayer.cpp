#include "imaging/library/bayer.h"

#include "imaging/bgr_rows.h"
#include "imaging/yuy2.h"

namespace cvdmft {
namespace {

constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;

// Mirrored at the edges, where the neighbour on the other side has the colour of the missing one.
int Before(int index) {
    return index > 0 ? index - 1 : 1;
}

int After(int index, int count) {
    return index + 1 < count ? index + 1 : count - 2;
}

// A missing colour is the mean of the nearest samples that have it.
void DemosaicRow(ConstPlane raw, int y, uint8_t* pixel) {
    const uint8_t* above = raw.row(Before(y));
    const uint8_t* row = raw.row(y);
    const uint8_t* below = raw.row(After(y, raw.height));
    const int ownColour = y % 2 == 0 ? kBlue : kRed;
    const int otherColour = y % 2 == 0 ? kRed : kBlue;
    for (int x = 0; x < raw.width; ++x, pixel += 3) {
        const int left = Before(x);
        const int right = After(x, raw.width);
        const int across = row[left] + row[right];
        const int down = above[x] + below[x];
        if (x % 2 == y % 2) {
            pixel[kGreen] = row[x];
            pixel[ownColour] = static_cast<uint8_t>((across + 1) / 2);
            pixel[otherColour] = static_cast<uint8_t>((down + 1) / 2);
        } else {
            pixel[kGreen] = static_cast<uint8_t>((across + down + 2) / 4);
            pixel[ownColour] = row[x];
            pixel[otherColour] =
                static_cast<uint8_t>((above[left] + above[right] + below[left] + below[right] + 2) / 4);
        }
    }
}

}  // namespace

ConvertResult BayerToRGB24(ConstBytes source, FrameSize size, Bytes target) {
    if (!size.IsValid() || std::min(size.width, size.height) < 2 || source.size() < size.Pixels() ||
        target.size() < size.Rgb24Length()) {
        return std::nullopt;
    }
    const auto rows = OrientedRows(target.data(), size.width * 3, size.height, /*bottomUp=*/true);
    for (int y = 0; y < size.height; ++y) {
        DemosaicRow({source.data(), size.width, size.height}, y, rows.row(y));
    }
    return size.Rgb24Length();
}

ConvertResult BayerRaw10ToRGB24(ConstBytes source, FrameSize size, Bytes target, Bytes work) {
    if (!size.IsValid() || source.size() < size.Pixels() * 2 || work.size() < size.Pixels()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < size.Pixels(); ++i) {
        work[i] = static_cast<uint8_t>(LoadWord<uint16_t>(&source[i * 2]) >> 2);
    }
    return BayerToRGB24(work, size, target);
}

ConvertResult BayerToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options, Bytes work) {
    return BayerToRGB24(source, size, work) ? RGB24ToYUY2(work, size, target, options) : std::nullopt;
}

}  // namespace cvdmft
