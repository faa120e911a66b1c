/*
 * Turns a frame whose rows share chroma in pairs into RGB24, pixel by pixel. After the length
 * checks it walks the source in blocks of width * 3 bytes, each a YUY2 row followed by a luma row,
 * and writes two target rows from each block.
 */
#include "imaging/convert_special.h"

#include "imaging/bgr_rows.h"
#include "imaging/rgb.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

void StoreBgr(uint8_t* pixel, int luma, int cb, int cr) {
    const Rgb colour = YuvToRgb(luma, cb, cr);
    pixel[0] = static_cast<uint8_t>(colour.b);
    pixel[1] = static_cast<uint8_t>(colour.g);
    pixel[2] = static_cast<uint8_t>(colour.r);
}

void ConvertRowPair(const uint8_t* packed, uint8_t* upper, uint8_t* lower, int width) {
    const uint8_t* lowerLuma = packed + width * 2;
    for (int x = 0; x < width; ++x) {
        // Rounds x down to its pair of pixels. For x = 5 the pair starts at byte 8, with Cb at 9,
        // Cr at 11 and this pixel's luma at 10.
        const uint8_t* pair = packed + x / 2 * 4;
        StoreBgr(upper + x * 3, packed[x * 2], pair[1], pair[3]);
        StoreBgr(lower + x * 3, lowerLuma[x], pair[1], pair[3]);
    }
}

}  // namespace

ConvertResult Packed420ToRGB24(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    if (!size.IsValidYuy2() || size.height % 2 != 0 || source.size() != size.Nv12Length()) {
        DbgPrint("<DMFT> Packed420 wrong size: (%dx%d) dataLen=%d\n", size.width, size.height,
                 static_cast<int>(source.size()));
        return std::nullopt;
    }
    if (target.size() < size.Rgb24Length()) {
        return std::nullopt;
    }
    const auto rows = OrientedRows(target.data(), size.width * 3, size.height, /*bottomUp=*/true);
    for (int y = 0; y < size.height; y += 2) {
        // At width 4 a block is 12 bytes, so the rows 2 and 3 come from byte 12 onwards.
        ConvertRowPair(source.data() + y / 2 * size.width * 3, rows.row(y), rows.row(y + 1), size.width);
    }
    return size.Rgb24Length();
}

}  // namespace cvdmft
