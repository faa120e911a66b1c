#include "imaging/bgr_rows.h"

#include <libyuv.h>

#include <algorithm>

namespace cvdmft {
namespace {

// libyuv has no direct road between the two formats. A run of this many pixels keeps the stop on the way in the
// first-level cache.
constexpr int kRunLength = 2048;

template <typename Convert>
void ForEachRun(FrameSize size, Convert convert) {
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; x += kRunLength) {
            convert(x, y, std::min(kRunLength, size.width - x));
        }
    }
}

}  // namespace

void Yuy2RowsToBgr(SteppedRows<const uint8_t> source, SteppedRows<uint8_t> target, FrameSize size) {
    alignas(64) uint8_t bgra[kRunLength * 4];
    ForEachRun(size, [&](int x, int y, int length) {
        libyuv::YUY2ToARGB(source.row(y) + x * 2, 0, bgra, 0, length, 1);
        libyuv::ARGBToRGB24(bgra, 0, target.row(y) + x * 3, 0, length, 1);
    });
}

void BgrRowsToYuy2(SteppedRows<const uint8_t> source, SteppedRows<uint8_t> target, FrameSize size) {
    alignas(64) uint8_t bgra[kRunLength * 4];
    alignas(64) uint8_t luma[kRunLength];
    alignas(64) uint8_t cb[kRunLength / 2];
    alignas(64) uint8_t cr[kRunLength / 2];
    ForEachRun(size, [&](int x, int y, int length) {
        libyuv::RGB24ToARGB(source.row(y) + x * 3, 0, bgra, 0, length, 1);
        libyuv::ARGBToI422(bgra, 0, luma, 0, cb, 0, cr, 0, length, 1);
        libyuv::I422ToYUY2(luma, 0, cb, 0, cr, 0, target.row(y) + x * 2, 0, length, 1);
    });
}

}  // namespace cvdmft
