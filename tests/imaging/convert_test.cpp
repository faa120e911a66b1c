#include "imaging/convert.h"

#include <gmock/gmock.h>

#include "imaging/convert_special.h"
#include "imaging/convert_table.h"
#include "imaging/library/strided_rgb24.h"
#include "support/frames.h"
#include "support/native_trace.h"

namespace cvdmft::test {
namespace {

using testing::Each;
using testing::ElementsAre;

constexpr ConvertOptions kTopDown{ConvertOptions::kTopDown};
// A single pair, a width that no vector divides, and one that takes more than one run.
constexpr FrameSize kSizes[] = {{2, 2}, {70, 6}, {2054, 4}};

Frame Converted(ConvertFunction convert, const Frame& source, FrameSize size, size_t length,
                ConvertOptions options = {}) {
    Frame target(length, 0xEE);
    EXPECT_EQ(convert(source, size, target, options), length);
    return target;
}

Frame UpsideDown(const Frame& frame, int height) {
    Frame turned;
    const size_t step = frame.size() / height;
    for (auto end = frame.end(); end != frame.begin(); end -= step) {
        turned.insert(turned.end(), end - step, end);
    }
    return turned;
}

Frame BgrByBt601(const Frame& yuy2, FrameSize size) {
    Frame bgr;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Yuv pixel = PixelOf(yuy2, size, x, y);
            const double luma = (pixel.y - 16) / 219;
            const double blue = luma + 1.772 * (pixel.cb - 128) / 224;
            const double red = luma + 1.402 * (pixel.cr - 128) / 224;
            for (const double level : {blue, (luma - 0.299 * red - 0.114 * blue) / 0.587, red}) {
                bgr.push_back(static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 1.0) * 255)));
            }
        }
    }
    return bgr;
}

// Catches full range, BT.709, swapped channels and a wrong orientation. libyuv's blue gain is 2.0 for 2.017.
TEST(Convert, Yuy2ToRgb24FollowsBt601WithinThreeLevels) {
    for (const FrameSize size : kSizes) {
        const Frame yuy2 = RandomBytes(size.Yuy2Length());
        const Frame topDown = Converted(YUY2ToRGB24, yuy2, size, size.Rgb24Length(), kTopDown);
        EXPECT_LE(MaxDifference(topDown, BgrByBt601(yuy2, size)), 3);
        EXPECT_EQ(Converted(YUY2ToRGB24, yuy2, size, size.Rgb24Length()), UpsideDown(topDown, size.height));
        EXPECT_EQ(Converted(YUY2ToRGB24, yuy2, size, size.Rgb24Length(), {ConvertOptions::kNoRestartMarkers}), topDown);
    }
}

// The same faults on the way back, and chroma taken from one pixel of a pair only.
TEST(Convert, Rgb24ToYuy2FollowsBt601WithinTwoLevels) {
    for (const FrameSize size : kSizes) {
        const Frame bgr = RandomBytes(size.Rgb24Length());
        const Frame expected = PaintYuy2(size, [&](int x, int y) {
            const uint8_t* pixel = &bgr[(y * size.width + x) * 3];
            const uint8_t* pair = pixel - x % 2 * 3;
            const auto luma = [](const uint8_t* p) { return 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2]; };
            const auto difference = [&](int c) { return (pair[c] + pair[c + 3] - luma(pair) - luma(pair + 3)) / 510; };
            return Yuv{16 + luma(pixel) * 219 / 255, 128 + difference(0) * 224 / 1.772,
                       128 + difference(2) * 224 / 1.402};
        });
        const Frame yuy2 = Converted(RGB24ToYUY2, bgr, size, size.Yuy2Length(), kTopDown);
        EXPECT_LE(MaxDifference(yuy2, expected), 2);
        EXPECT_EQ(Converted(RGB24ToYUY2, UpsideDown(bgr, size.height), size, size.Yuy2Length()), yuy2);
    }
}

// Catches swapped chroma, a misplaced chroma plane and a chroma row that serves the wrong luma rows.
TEST(Convert, Nv12AndLumaLayouts) {
    const FrameSize size{2, 4};
    const Frame yuy2{1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 7, 70, 8, 80};
    const Frame nv12{1, 2, 3, 4, 5, 6, 7, 8, 20, 30, 60, 70};
    EXPECT_EQ(Converted(YUY2ToNV12, yuy2, size, 12), nv12);
    EXPECT_THAT(Converted(NV12ToYUY2, nv12, size, 16),
                ElementsAre(1, 20, 2, 30, 3, 20, 4, 30, 5, 60, 6, 70, 7, 60, 8, 70));
    EXPECT_THAT(Converted(YUY2ToL8, yuy2, size, 8), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
    // The source is longer than the frame, and must not decide how much is written.
    EXPECT_THAT(Converted(L8ToYUY2, nv12, {3, 1}, 6), ElementsAre(1, 128, 2, 128, 3, 128));

    for (const FrameSize wide : kSizes) {
        const Frame planes = RandomBytes(wide.Nv12Length());
        const Frame packed = Converted(NV12ToYUY2, planes, wide, wide.Yuy2Length());
        EXPECT_EQ(Converted(YUY2ToNV12, packed, wide, wide.Nv12Length()), planes);
    }
}

// Catches a converter that trusts the frame size over the lengths that it is given.
TEST(Convert, RefusesShortBuffersAndImpossibleSizes) {
    constexpr FrameSize size{6, 4};
    const struct {
        ConvertFunction convert;
        size_t source;
        size_t target;
    } cases[] = {{YUY2ToRGB24, 48, 72},        {RGB24ToYUY2, 72, 48},     {YUY2ToNV12, 48, 36},
                 {NV12ToYUY2, 36, 48},         {YUY2ToL8, 48, 24},        {L8ToYUY2, 24, 48},
                 {YUY2ToRGB24Strided, 48, 72}, {Packed420ToRGB24, 36, 72}};
    for (const auto& [convert, sourceLength, targetLength] : cases) {
        const Frame source(sourceLength);
        Frame target(targetLength, 0xEE);
        EXPECT_FALSE(convert(ConstBytes(source).subspan(1), size, target, {}));
        EXPECT_FALSE(convert(source, size, Bytes(target).subspan(1), {}));
        for (const FrameSize impossible : {FrameSize{0, 4}, {6, -4}, {-6, -4}, {65536, 65536}}) {
            EXPECT_FALSE(convert(source, impossible, target, {}));
        }
        EXPECT_THAT(target, Each(0xEE));
        EXPECT_EQ(convert(source, size, target, {}), targetLength);
    }
    Frame target(100);
    EXPECT_FALSE(YUY2ToRGB24(Frame(100), {5, 4}, target));
    EXPECT_FALSE(YUY2ToNV12(Frame(100), {6, 3}, target));
}

// Catches swapped halves of the packed steps, and a bottom-up start that ignores the target's step.
TEST(Convert, StridedRowsLeaveTheirGapsAlone) {
    const Frame source{16, 128, 16, 128, 0, 0, 235, 128, 235, 128};
    Frame target(14, 7);
    EXPECT_EQ(YUY2ToRGB24Strided(source, {2, 2}, target, {0, 6 << 16 | 8}), 12u);
    EXPECT_THAT(target, ElementsAre(255, 255, 255, 255, 255, 255, 7, 7, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(YUY2ToRGB24Strided(source, {2, 2}, target, {0, 7 << 16 | 8}));
    EXPECT_FALSE(YUY2ToRGB24Strided(source, {2, 2}, target, {0, 5}));
}

// Catches the wrong luma or chroma for the lower row, and a top-down result.
TEST(Convert, Packed420SharesChromaBetweenRows) {
    const Frame packed{50, 90, 100, 200, 150, 200, 60, 160, 70, 100, 80, 90};
    const Frame yuy2{50, 90, 100, 200, 150, 90, 200, 200, 60, 160, 70, 100, 80, 160, 90, 100};
    EXPECT_LE(MaxDifference(Converted(Packed420ToRGB24, packed, {2, 4}, 24, kTopDown),
                            UpsideDown(BgrByBt601(yuy2, {2, 4}), 4)),
              1);

    const TraceCapture trace;
    Frame target(24);
    EXPECT_FALSE(Packed420ToRGB24(yuy2, {2, 4}, target));
    EXPECT_THAT(trace.lines, ElementsAre("<DMFT> Packed420 wrong size: (2x4) dataLen=16\n"));
}

// Catches a transposed table, a stray cell, and an unknown format used as an index.
TEST(ConvertTable, HoldsElevenCells) {
    size_t filled = 0;
    for (const auto& row : ConvertFunctionTable) {
        filled += row.size() - std::count(row.begin(), row.end(), nullptr);
    }
    EXPECT_EQ(filled, 11u);
    EXPECT_EQ(FindConvertFunction(FormatCode::YUY2, FormatCode::RGB24), &YUY2ToRGB24);
    EXPECT_EQ(FindConvertFunction(FormatCode::MJPG, FormatCode::YUY2), &MJPGToYUY2);
    EXPECT_EQ(FindConvertFunction(FormatCode::MJPG, FormatCode::RGB24), nullptr);
    EXPECT_EQ(FindConvertFunction(FormatCode::Unknown, FormatCode::YUY2), nullptr);
    EXPECT_EQ(FindConvertFunction(FormatCode::YUY2, FormatCode::Unknown), nullptr);
}

}  // namespace
}  // namespace cvdmft::test
