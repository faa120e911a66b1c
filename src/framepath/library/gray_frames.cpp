/*
 * Reads the luma and chroma bytes of YUY2 frames directly, to extract a gray picture or to judge
 * whether a frame has colour. Both functions check the frame's length before they touch a pixel.
 */
#include "framepath/library/gray_frames.h"

#include "imaging/bgr_rows.h"
#include "imaging/yuy2.h"

namespace cvdmft {
namespace {

constexpr int kRowStep = 8;
// Chroma is neutral at 128; this band, both ends included, allows for a little noise around it.
constexpr uint8_t kLowestGrayChroma = 120;
constexpr uint8_t kHighestGrayChroma = 135;
constexpr int64_t kLowestMeanLuma = 40;

}  // namespace

PlaneBuffer<uint8_t> YUV2Gray(ConstBytes frame, FrameSize size, bool wideRows) {
    // Only the distance between rows changes: at a width of 640 they start 1920 bytes apart
    // instead of 1280, and pixels still take two bytes each.
    const int bytesPerPixel = wideRows ? 3 : 2;
    if (!size.IsValidYuy2() || !HoldsRows(frame, size.width * 2, size.width * bytesPerPixel, size.height)) {
        return {};
    }
    const auto source = OrientedRows(frame.data(), size.width * bytesPerPixel, size.height, true);
    PlaneBuffer<uint8_t> gray(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            gray.at(x, y) = source.row(y)[x * 2];
        }
    }
    return gray;
}

bool IsGrayFrame(ConstBytes frame, FrameSize size) {
    if (!HoldsYuy2(frame, size)) {
        return false;
    }
    const ConstPlane picture = Yuy2Bytes(frame, size);
    int64_t lumaSum = 0;
    int64_t pixels = 0;
    for (int y = 0; y < size.height; y += kRowStep) {
        for (int x = 0; x < size.width; ++x) {
            // YUY2 stores Y, U, Y, V, so the odd byte is U for an even x and V for an odd one. A
            // single value outside the band settles the answer.
            const uint8_t chroma = picture.at(x * 2 + 1, y);
            if (chroma < kLowestGrayChroma || chroma > kHighestGrayChroma) {
                return false;
            }
            lumaSum += picture.at(x * 2, y);
        }
        pixels += size.width;
    }
    // Compares sums to avoid a division. At 640x480, 60 rows give 38400 pixels, so the luma must
    // add up to at least 1536000.
    return lumaSum >= kLowestMeanLuma * pixels;
}

}  // namespace cvdmft
