/*
 * Converts whole frames between YUY2 and RGB24, NV12 and bare luma. Each routine first checks both
 * spans against the size and returns nothing before it has written a byte. It then hands the rows
 * to libyuv, to the BGR row helpers or to a vectorized loop, and returns the exact length of the
 * target frame, which may be less than that of the span.
 */
#include "imaging/convert.h"

#include <libyuv.h>

#include "imaging/bgr_rows.h"
#include "imaging/vectorize.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// Looks at neither the width nor whether the size makes sense. Callers therefore ask HoldsYuy2
// first, and the || stops before a bad size gets here.
bool HoldsNv12(ConstBytes frame, FrameSize size) {
    return size.height % 2 == 0 && frame.size() >= size.Nv12Length();
}

// Bare luma has no pairs, so here the width may be odd.
bool HoldLumaAndYuy2(ConstBytes luma, ConstBytes yuy2, FrameSize size) {
    return size.IsValid() && luma.size() >= size.Pixels() && yuy2.size() >= size.Yuy2Length();
}

}  // namespace

ConvertResult YUY2ToRGB24(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options) {
    if (!HoldsYuy2(source, size) || target.size() < size.Rgb24Length()) {
        return std::nullopt;
    }
    // The rows of the YUY2 side run top-down whatever the flags; the orientation applies to the
    // RGB24 side alone.
    Yuy2RowsToBgr({source.data(), size.width * 2},
                  OrientedRows(target.data(), size.width * 3, size.height, options.IsBottomUp()), size);
    return size.Rgb24Length();
}

ConvertResult RGB24ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options) {
    if (!HoldsYuy2(target, size) || source.size() < size.Rgb24Length()) {
        DbgPrint("<DMFT> ippiBGRToYCbCr422_8u_C3C2R failed 0x%08X\n", PixelStatus::BadSize);
        return std::nullopt;
    }
    BgrRowsToYuy2(OrientedRows(source.data(), size.width * 3, size.height, options.IsBottomUp()),
                  {target.data(), size.width * 2}, size);
    return size.Yuy2Length();
}

ConvertResult YUY2ToNV12(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    if (!HoldsYuy2(source, size) || !HoldsNv12(target, size)) {
        DbgPrint("<DMFT> ippiYCbCr422ToYCbCr420_8u_C2P2R failed 0x%08X\n", PixelStatus::BadSize);
        return std::nullopt;
    }
    // The chroma plane starts right after the luma and has the same stride, as a Cb, Cr pair takes
    // two bytes for two pixels. A 4x2 frame has luma in bytes 0 to 7 and chroma in 8 to 11.
    libyuv::YUY2ToNV12(source.data(), size.width * 2, target.data(), size.width, target.data() + size.Pixels(),
                       size.width, size.width, size.height);
    return size.Nv12Length();
}

ConvertResult NV12ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    if (!HoldsYuy2(target, size) || !HoldsNv12(source, size)) {
        DbgPrint("<DMFT> ippiYCbCr420ToYCbCr422_8u_P2C2R failed 0x%08X\n", PixelStatus::BadSize);
        return std::nullopt;
    }
    // A YUY2 row is a luma row interleaved with a row of Cb, Cr pairs. Each of those serves two rows.
    const uint8_t* chroma = source.data() + size.Pixels();
    for (int y = 0; y < size.height; y += 2) {
        // The chroma stride of 0 makes both rows of the pair read the same chroma. At width 4 and
        // y = 2, luma comes from bytes 8 to 15 and chroma from 4 bytes into its plane, and rows 2
        // and 3 are written. An odd height would run past the end here, hence the check in
        // HoldsNv12.
        libyuv::MergeUVPlane(source.data() + y * size.width, size.width, chroma + y / 2 * size.width, 0,
                             Yuy2Bytes(target, size).row(y), size.width * 2, size.width, 2);
    }
    return size.Yuy2Length();
}

ConvertResult YUY2ToL8(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    if (!HoldLumaAndYuy2(target, source, size)) {
        return std::nullopt;
    }
    Vectorized([from = source.data(), to = target.data(), count = size.Pixels()] {
        for (size_t i = 0; i < count; ++i) {
            // Luma is the low byte of each little-endian word, so the cast drops the chroma: the
            // bytes 0x50 0x80 load as 0x8050 and leave 0x50.
            to[i] = static_cast<uint8_t>(LoadWord<uint16_t>(from + i * 2));
        }
    });
    return size.Pixels();
}

ConvertResult L8ToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions) {
    if (!HoldLumaAndYuy2(source, target, size)) {
        return std::nullopt;
    }
    Vectorized([from = source.data(), to = target.data(), count = size.Pixels()] {
        for (size_t i = 0; i < count; ++i) {
            // The shift binds tighter than the |, so luma lands in the low byte and neutral chroma
            // in the high one. Luma is not rescaled.
            StoreWord<uint16_t>(to + i * 2, from[i] | kNeutralChroma << 8);
        }
    });
    return size.Yuy2Length();
}

}  // namespace cvdmft
