#include "imaging/geometry.h"
#include "imaging/vectorize.h"
#include "imaging/yuy2.h"

namespace cvdmft {
namespace {

uint32_t SwapLumas(uint32_t pair) {
    return (pair & 0xFF00FF00) | (pair & 0xFF) << 16 | (pair >> 16 & 0xFF);
}

void SwapReversed(uint8_t* __restrict front, uint8_t* __restrict back, size_t pairs) {
    for (size_t i = 0; i < pairs; ++i) {
        uint8_t* opposite = back + (pairs - 1 - i) * 4;
        const uint32_t pair = LoadWord<uint32_t>(front + i * 4);
        StoreWord(front + i * 4, SwapLumas(LoadWord<uint32_t>(opposite)));
        StoreWord(opposite, SwapLumas(pair));
    }
}

void ReversePixels(uint8_t* run, size_t length) {
    const size_t pairs = length / 4;
    Vectorized([=] { SwapReversed(run, run + length - pairs / 2 * 4, pairs / 2); });
    if (pairs % 2 != 0) {
        uint8_t* middle = run + pairs / 2 * 4;
        std::swap(middle[0], middle[2]);
    }
}

void MirrorRows(Plane picture) {
    for (int y = 0; y < picture.height; ++y) {
        ReversePixels(picture.row(y), picture.width);
    }
}

void FlipRows(Plane picture) {
    Vectorized([=] {
        for (int y = 0; y < picture.height / 2; ++y) {
            std::swap_ranges(picture.row(y), picture.row(y + 1), picture.row(picture.height - 1 - y));
        }
    });
}

}  // namespace

bool MirrorYUY2(Bytes frame, FrameSize size, uint32_t mode) {
    if (mode == 0) {
        return true;
    }
    if (!HoldsYuy2(frame, size)) {
        return false;
    }
    const Plane picture = Yuy2Bytes(frame, size);
    if (mode == kMirrorLeftRight) {
        MirrorRows(picture);
    } else if (mode == (kMirrorLeftRight | kFlipUpsideDown)) {
        ReversePixels(picture.data, picture.size());
    } else {
        FlipRows(picture);
    }
    return true;
}

}  // namespace cvdmft
