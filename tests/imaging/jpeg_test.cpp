#include <gmock/gmock.h>

#include "imaging/convert.h"
#include "imaging/jpeg_markers.h"
#include "support/native_trace.h"
#include "support/plain_jpeg.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Neither side is a whole number of blocks.
constexpr FrameSize kSize{70, 37};
const Frame kPicture = PaintYuy2(kSize, Waves);

std::optional<Frame> Decode(const Frame& jpeg, FrameSize size = kSize) {
    Frame yuy2(size.Yuy2Length());
    return MJPGToYUY2(jpeg, size, yuy2) == yuy2.size() ? std::optional(yuy2) : std::nullopt;
}

Frame Encode(ConvertOptions options = {}) {
    Frame jpeg(kSize.Yuy2Length());
    jpeg.resize(YUY2ToMJPG(kPicture, kSize, jpeg, options).value());
    return jpeg;
}

Frame::iterator FindMarker(Frame& jpeg, uint8_t code) {
    const uint8_t marker[] = {0xFF, code};
    return std::search(jpeg.begin(), jpeg.end(), marker, marker + 2);
}

Frame WithoutSegments(Frame jpeg, uint8_t code) {
    for (auto at = FindMarker(jpeg, code); at != jpeg.end(); at = FindMarker(jpeg, code)) {
        jpeg.erase(at, at + 2 + (at[2] << 8 | at[3]));
    }
    return jpeg;
}

// Catches a range conversion, swapped chroma, and padding that bleeds into the last blocks.
TEST(JpegEncode, AnotherDecoderGetsThePictureWithinFourLevels) {
    Frame jpeg = Encode();
    const DecodedJpeg decoded = DecodePlainly(jpeg);
    EXPECT_LE(MaxDifference(decoded.yuy2, kPicture), 4);
    EXPECT_EQ(decoded.warnings, 0);
    EXPECT_TRUE(CheckJpegHeader(jpeg));
    EXPECT_EQ(FindMarker(jpeg, 0xC0)[11], 0x21) << "4:2:2";
    EXPECT_EQ(FindMarker(jpeg, 0xDB)[5], 3) << "quality 92 scales the first step, 16, by 0.16";
}

// Catches a wrong precedence of the flags, and an interval that wraps in its 16 bits.
TEST(JpegEncode, RestartIntervalFollowsTheCamera) {
    const std::pair<ConvertOptions, unsigned> cases[] = {{{0, 7}, 50}, {{1, 7}, 0}, {{2, 7}, 7},
                                                         {{2, 0}, 50}, {{3, 0}, 0}, {{4, 7}, 50},
                                                         {{5, 7}, 0},  {{6, 7}, 7}, {{2, 0x10000}, 0xFFFF}};
    for (const auto& [options, interval] : cases) {
        EXPECT_EQ(DecodePlainly(Encode(options)).restartInterval, interval) << options.flags << " " << options.extra;
    }
}

// Catches an overrun, or a cut stream reported as a success, when the target is too small.
TEST(JpegEncode, RefusesWrongLengths) {
    for (const size_t length : {size_t{0}, size_t{1}, size_t{300}, Encode().size() - 1}) {
        Frame target(length);
        EXPECT_FALSE(YUY2ToMJPG(kPicture, kSize, target)) << length;
    }
    Frame target(kSize.Rgb24Length());
    EXPECT_FALSE(YUY2ToMJPG(Frame(kPicture.size() - 1), kSize, target));
    EXPECT_FALSE(YUY2ToMJPG(Frame(kPicture.size() + 1), kSize, target));
}

// Catches wrong strip geometry for any sampling.
TEST(JpegDecode, TakesEverySampling) {
    for (const JpegStyle style :
         {JpegStyle{}, {.lumaDown = 2}, {.lumaDown = 2, .chromaDown = 2}, {.progressive = true}}) {
        const Frame jpeg = EncodePlainly(kPicture, kSize, style);
        EXPECT_EQ(Decode(jpeg), DecodePlainly(jpeg).yuy2);
    }
    for (const JpegStyle style : {JpegStyle{.lumaAcross = 1}, {.lumaAcross = 1, .lumaDown = 2}, {.lumaAcross = 4}}) {
        EXPECT_LE(MaxDifference(Decode(EncodePlainly(kPicture, kSize, style)).value(), kPicture), 4);
    }
}

// Catches a gray picture that needs more than its YUY2 frame, or keeps the full range.
TEST(JpegDecode, GrayBecomesLimitedRangeLuma) {
    const Frame expected = PaintYuy2(kSize, [](int x, int y) { return Yuv{16 + Waves(x, y).y * 219 / 255}; });
    EXPECT_LE(MaxDifference(Decode(EncodePlainly(kPicture, kSize, {JCS_GRAYSCALE})).value(), expected), 2);
}

// Catches a decoder that is stricter than cameras are.
TEST(JpegDecode, TakesWhatWebcamsSend) {
    const Frame clean = EncodePlainly(kPicture, kSize, {.restartInterval = 5});
    const Frame expected = DecodePlainly(clean).yuy2;
    EXPECT_EQ(Decode(WithoutSegments(WithoutSegments(clean, 0xC4), 0xE0)), expected) << "no Huffman tables, no JFIF";
    EXPECT_EQ(Decode({clean.begin(), clean.end() - 2}), expected) << "no end marker";

    Frame untidy = clean;
    untidy.insert(FindMarker(untidy, 0xD1), 20, 0);
    untidy.insert(FindMarker(untidy, 0xDA), 3, 0x55);
    untidy.insert(untidy.end() - 2, 0xFF);
    untidy.insert(untidy.end(), clean.begin(), clean.begin() + 100);
    EXPECT_EQ(Decode(untidy), expected);
}

// Catches an overrun of the target, an exit from the library, and a half-gray picture reported as a success.
TEST(JpegDecode, RefusesWhatIsNotThisFrame) {
    const Frame good = EncodePlainly(kPicture, kSize, {.restartInterval = 5});
    const TraceCapture trace;
    EXPECT_FALSE(Decode(good, {70, 36}));
    EXPECT_FALSE(Decode({good.begin(), good.end() - 50}));
    EXPECT_THAT(trace.lines, ElementsAre("<DMFT> illRead Para failed.\n",
                                         StartsWith("<DMFT> ijlRead buffer readwholeImage fail,lppYUY2Buffer=0x")));

    EXPECT_FALSE(Decode(good, {72, 37}));
    EXPECT_FALSE(Decode(EncodePlainly(kPicture, kSize, {JCS_CMYK})));
    EXPECT_FALSE(Decode(WithoutSegments(good, 0xDB)));
    Frame shortTarget(kSize.Yuy2Length() - 1);
    EXPECT_FALSE(MJPGToYUY2(good, kSize, shortTarget));
    for (auto end = good.begin(); end < good.end() - 2; ++end) {
        EXPECT_FALSE(Decode({good.begin(), end})) << "cut to " << end - good.begin();
    }
}

// Catches a picture that lacks a scan, and a small stream that keeps the decoder busy for as long as it likes.
TEST(JpegDecode, RefusesMissingAndEndlessScans) {
    Frame jpeg = EncodePlainly(kPicture, kSize, {.progressive = true});
    Frame withoutFirstScan = jpeg;
    // The scan becomes a comment and stray bytes.
    FindMarker(withoutFirstScan, 0xDA)[1] = 0xFE;
    EXPECT_FALSE(Decode(withoutFirstScan));

    const Frame scans(FindMarker(jpeg, 0xDA), jpeg.end() - 2);
    for (int i = 0; i < 10; ++i) {
        jpeg.insert(jpeg.end() - 2, scans.begin(), scans.end());
    }
    EXPECT_FALSE(Decode(jpeg));
}

// Catches a walk that accepts foreign segments or bad lengths, or runs past a stream that is cut short.
TEST(JpegMarkers, HeaderCheck) {
    const Frame good = Encode({ConvertOptions::kRestartMarkers, 2});
    EXPECT_TRUE(CheckJpegHeader(good));
    for (auto end = good.begin(); end < good.end(); ++end) {
        EXPECT_FALSE(CheckJpegHeader(Frame(good.begin(), end)));
    }
    const struct {
        uint8_t marker;
        int offset;
        uint8_t value;
    } damages[] = {{0xD8, 1, 0xD7}, {0xE0, 1, 0xE1}, {0xE0, 3, 15}, {0xE0, 8, 'X'}, {0xDD, 3, 3}, {0xC0, 1, 0xC2}};
    for (const auto& [marker, offset, value] : damages) {
        Frame damaged = good;
        FindMarker(damaged, marker)[offset] = value;
        const TraceCapture trace;
        EXPECT_FALSE(CheckJpegHeader(damaged));
        EXPECT_THAT(trace.lines, ElementsAre("<DMFT> ----: CheckJpegHeader failed.\n"));
    }
}

// Catches searches that are off by one at the ends of their reach.
TEST(JpegMarkers, Searches) {
    EXPECT_EQ(FindJpegRestartInterval(Frame{0, 0xFF, 0xDD, 0, 4, 1, 2}).interval, 258);
    const RestartSearch cut = FindJpegRestartInterval(Frame{0, 0xFF, 0xDD, 0, 4, 1});
    EXPECT_FALSE(cut.interval || cut.reachedScan);
    const RestartSearch late = FindJpegRestartInterval(Frame{0xFF, 0xDA, 0xFF, 0xDD, 0, 4, 1, 2});
    EXPECT_TRUE(!late.interval && late.reachedScan);

    for (const auto& [offset, found] : {std::pair{5903, false}, {5904, true}, {9998, true}}) {
        Frame stream(10000, 0xFF);
        stream[offset + 1] = 0xD9;
        EXPECT_EQ(HasJpegEndMarker(stream), found) << offset;
    }
    EXPECT_TRUE(HasJpegEndMarker(Frame{0xFF, 0xD9}));
    EXPECT_FALSE(HasJpegEndMarker({}));
}

}  // namespace
}  // namespace cvdmft::test
