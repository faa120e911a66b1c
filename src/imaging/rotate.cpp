/*
 * Turns a YUY2 frame in place without changing its size. Half a turn is two mirrorings. A quarter
 * turn shrinks the picture into the work buffer until it fits lying on its side, blacks out the
 * frame and draws the shrunken copy, turned, in the middle. Neighbours in a turned row come from
 * different source rows, so chroma is rebuilt for each new pair as the mean of its two pixels.
 */
#include "imaging/geometry.h"
#include "imaging/scale.h"
#include "imaging/vectorize.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

struct Pixel {
    uint8_t luma = kBlackLuma;
    uint8_t cb = kNeutralChroma;
    uint8_t cr = kNeutralChroma;
};

// The lowest byte is stored first, which gives the order Y0, Cb, Y1, Cr. Chroma means round up:
// 100 and 101 give 101.
uint32_t PairOf(Pixel first, Pixel second) {
    const uint32_t cb = (first.cb + second.cb + 1) / 2;
    const uint32_t cr = (first.cr + second.cr + 1) / 2;
    return first.luma | cb << 8 | second.luma << 16 | cr << 24;
}

void FillBlack(Plane picture) {
    Vectorized([=] {
        for (size_t i = 0; i < picture.size() / 4; ++i) {
            StoreWord(picture.data + i * 4, PairOf({}, {}));
        }
    });
}

// Each column of `source` becomes a row of `place`. That may begin and end in the middle of a pair.
void DrawTurned(ConstPlane source, Plane target, FrameRect place, bool clockwise) {
    // Clockwise, the left edge of the result is the source's bottom row, so x climbs the rows from
    // there while y takes the columns from the left. The other way round, both run in reverse.
    const uint8_t* firstRow = source.row(clockwise ? source.height - 1 : 0);
    const ptrdiff_t step = clockwise ? -source.width : source.width;
    for (int y = 0; y < place.height; ++y) {
        const int column = clockwise ? y : place.height - 1 - y;
        const auto pixelAt = [=](int x) {
            if (x < 0 || x >= place.width) {
                return Pixel{};
            }
            const uint8_t* pair = firstRow + x * step + column / 2 * 4;
            return Pixel{pair[column % 2 * 2], pair[1], pair[3]};
        };
        uint8_t* row = target.row(place.y + y) + place.x * 2;
        // An odd start steps back one pixel to keep the words on pair boundaries: with place.x =
        // 437 the first word lands at byte 872, and its left pixel is black.
        for (int x = -(place.x % 2); x < place.width; x += 2) {
            StoreWord(row + x * 2, PairOf(pixelAt(x), pixelAt(x + 1)));
        }
    }
}

bool TurnOnSide(Bytes frame, Bytes work, FrameSize size, bool clockwise) {
    const int shortSide = std::min(size.width, size.height);
    const int longSide = std::max(size.width, size.height);
    // A frame of 1280x720 gives 720x405, which fills the height once turned.
    const FrameSize fitted{size.width * shortSide / longSide, size.height * shortSide / longSide};
    if (!fitted.IsValid()) {
        DbgPrint("<DMFT> rotate zoom ippiResizeGetBufSize failed %s\n", StatusText(PixelStatus::BadSize));
        return false;
    }
    const FrameSize inPairs{RoundDownToEven(fitted.width + 1), fitted.height};
    if (!HoldsYuy2(work, inPairs)) {
        DbgPrint("<DMFT> rotate zoom not enough zoom ext buffer, need %d\n", static_cast<int>(inPairs.Yuy2Length()));
        return false;
    }
    const Plane picture = Yuy2Bytes(frame, size);
    const Plane scaled = Yuy2Bytes(work, inPairs);
    const double factor = static_cast<double>(shortSide) / longSide;
    ScaleYuy2(picture, scaled, {factor, factor});
    // This must follow the scaling, which reads the picture that is wiped here.
    FillBlack(picture);
    const FrameRect centre{(size.width - fitted.height) / 2, (size.height - fitted.width) / 2, fitted.height,
                           fitted.width};
    DrawTurned(scaled, picture, centre, clockwise);
    return true;
}

}  // namespace

bool RotateYUY2(Bytes frame, Bytes work, FrameSize size, int angle) {
    // The remainder keeps its sign, so 360 is added: -90 becomes 270, a counterclockwise quarter
    // turn.
    angle = (angle % 360 + 360) % 360;
    if (angle == 0) {
        return true;
    }
    if (!HoldsYuy2(frame, size)) {
        DbgPrint("<DMFT> ippiYCbCr422ToBGR_8u_C2C3R failed 0x%08X\n", PixelStatus::BadSize);
        return false;
    }
    if (angle % 90 != 0) {
        DbgPrint("<DMFT> rotate direct ippiRotate_8u_C3R failed %s\n", StatusText(PixelStatus::BadArgument));
        return false;
    }
    return angle == 180 ? MirrorYUY2(frame, size, kMirrorLeftRight | kFlipUpsideDown)
                        : TurnOnSide(frame, work, size, angle == 90);
}

}  // namespace cvdmft
