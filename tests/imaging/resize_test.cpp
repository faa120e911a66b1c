/*
 * Checks cropping, scaling and format conversion of frames against slow, plain references.
 * CropResizeYUY2 is compared with a bilinear stretch in floating point, or with the same pattern
 * painted at an offset where it should crop. ResizeImage is then compared with its steps run one
 * by one: decode or convert to YUY2, crop or resize, convert to the target format. The failure
 * tests read the trace lines, since the return value alone does not tell which step gave up.
 */
#include "imaging/resize.h"

#include <gmock/gmock.h>

#include "support/native_trace.h"
#include "support/plain_jpeg.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Bilinear, with pixel centres aligned and chroma on the first pixel of its pair.
Frame StretchPlainly(const Frame& source, FrameSize from, FrameSize to) {
    // The position is given in pixels and divided by the spacing of the component, so chroma at x
    // = 3 becomes 1.5, halfway between pairs 1 and 2. Clamping first repeats the edge samples and
    // keeps both floor and ceil inside the frame. At a whole position the two neighbours are the
    // same sample and the weight is 0.
    const auto sample = [&](double Yuv::*component, int spacing, double x, double y) {
        x = std::clamp(x / spacing, 0.0, from.width / spacing - 1.0);
        y = std::clamp(y, 0.0, from.height - 1.0);
        const auto at = [&](double column, double row) {
            return PixelOf(source, from, static_cast<int>(column) * spacing, static_cast<int>(row)).*component;
        };
        const auto inRow = [&](double row) { return std::lerp(at(x, row), at(std::ceil(x), row), x - std::floor(x)); };
        return std::lerp(inRow(y), inRow(std::ceil(y)), y - std::floor(y));
    };
    return PaintYuy2(to, [&](int column, int row) {
        // The half pixels align centres instead of corners: from width 8 to width 2, column 0
        // reads position 1.5, the middle of the first four source pixels.
        const double x = (column + 0.5) * from.width / to.width - 0.5;
        const double y = (row + 0.5) * from.height / to.height - 0.5;
        return Yuv{sample(&Yuv::y, 1, x, y), sample(&Yuv::cb, 2, x, y), sample(&Yuv::cr, 2, x, y)};
    });
}

Frame Resized(const Frame& source, FrameSize from, FrameSize to) {
    Frame target(to.Yuy2Length());
    EXPECT_TRUE(CropResizeYUY2(source, from, target, to));
    return target;
}

// Catches wrong weights, a stale row, reads beyond the edges and a seam between bands.
TEST(CropResize, ScalesLikeThePlainReferenceWithinTwoLevels) {
    std::vector<std::pair<FrameSize, FrameSize>> cases{
        {{2, 1}, {8, 3}}, {{8, 3}, {2, 1}}, {{16, 4}, {16, 9}}, {{16, 4}, {30, 4}}, {{1500, 3}, {4200, 5}}};
    // The fixed seed gives the same sizes and contents on each run, so a failure can be repeated.
    std::mt19937 random(1);
    const auto upTo = [&](int limit) { return 1 + static_cast<int>(random() % limit); };
    while (cases.size() < 100) {
        // Widths are doubled to stay even, because two YUY2 pixels share one pair of chroma bytes.
        const FrameSize from{2 * upTo(40), upTo(30)};
        const FrameSize to{2 * upTo(40), upTo(30)};
        // An equal side is left out because a smaller other side would then be cropped, while the
        // reference can only stretch. The fixed cases above do keep one side, but enlarge the
        // other.
        if (from.width != to.width && from.height != to.height) {
            cases.emplace_back(from, to);
        }
    }
    for (const auto& [from, to] : cases) {
        const Frame source = RandomBytes(from.Yuy2Length(), random());
        EXPECT_LE(MaxDifference(Resized(source, from, to), StretchPlainly(source, from, to)), 2)
            << from.width << "x" << from.height << " to " << to.width << "x" << to.height;
    }
}

// Catches a scale in place of the crop, and a crop from an odd column, which would swap the chroma.
TEST(CropResize, CropsTheCentreWhenOneSideStays) {
    constexpr FrameSize from{32, 18};
    const Frame source = PaintYuy2(from, Waves);
    // An odd margin is rounded down. Width 26 leaves 6 columns, so 3 on the left, which becomes 2
    // to start on a whole chroma pair. Height 11 leaves 7 rows and starts at row 3, as rows need
    // no pairing.
    for (const FrameRect crop : {FrameRect{0, 0, 32, 18}, {4, 0, 24, 18}, {2, 0, 26, 18}, {0, 3, 32, 11}}) {
        const FrameSize to{crop.width, crop.height};
        EXPECT_EQ(Resized(source, from, to),
                  PaintYuy2(to, [&](int x, int y) { return Waves(x + crop.x, y + crop.y); }));
    }
}

// Catches a crop that falls back to scaling, and swapped arguments in its lines.
TEST(Crop, RefusesEverythingButACrop) {
    const Frame source(8 * 4 * 2);
    Frame target(100);
    const TraceCapture trace;
    EXPECT_TRUE(CropYUY2(source, {8, 4}, target, {4, 4}));
    // In order: both sides differ, the target is wider, the target is higher, and the width is
    // odd. The successful crop before them must trace nothing, as exactly four lines are expected.
    for (const FrameSize to : {FrameSize{4, 2}, {10, 4}, {8, 5}, {3, 4}}) {
        EXPECT_FALSE(CropYUY2(source, {8, 4}, target, to));
    }
    EXPECT_THAT(trace.lines, ElementsAre("<DMFT> Crop height and width not equal (8,4) to (4,2).\n",
                                         "<DMFT> Crop height 4 equal, but dest width 10> src width 8.\n",
                                         "<DMFT> Crop width 8 equal, but dest height 5> src height 4.\n",
                                         testing::StartsWith("<DMFT> ippiResizeYUV422_8u_C2R failed ")));
}

// Catches a step that reads the wrong buffer, or a length left over from an earlier, larger frame.
TEST(ResizeImage, EqualsItsThreeSteps) {
    constexpr FrameSize from{64, 36};
    const Frame jpeg = EncodePlainly(PaintYuy2(from, Waves), from);
    const Frame decoded = DecodePlainly(jpeg).yuy2;
    const ConvertOptions options{ConvertOptions::kRestartMarkers, 3};
    ResizeWork work;
    // One work object serves all three sizes, which enlarge, keep and crop the frame, so buffers
    // filled for 96x50 are used again for smaller pictures.
    for (const FrameSize to : {FrameSize{96, 50}, from, {48, 36}}) {
        const auto resize = [&](const Frame& source, FormatCode sourceCode, FormatCode targetCode) {
            Frame target(to.Rgb24Length());
            // The buffer has room for three bytes per pixel and is then cut to the returned
            // length, so the comparisons below cover the length too. A failed call has no value
            // and throws here.
            target.resize(ResizeImage(source, {sourceCode, from}, target, {targetCode, to}, work, options).value());
            return target;
        };
        const Frame yuy2 = Resized(decoded, from, to);
        Frame rgb(to.Rgb24Length());
        YUY2ToRGB24(yuy2, to, rgb, options);
        EXPECT_EQ(resize(jpeg, FormatCode::MJPG, FormatCode::YUY2), yuy2);
        EXPECT_EQ(resize(jpeg, FormatCode::MJPG, FormatCode::RGB24), rgb);
        EXPECT_EQ(resize(decoded, FormatCode::YUY2, FormatCode::RGB24), rgb);
        // Only the restart interval passed in the options is checked here, not the picture.
        EXPECT_EQ(DecodePlainly(resize(jpeg, FormatCode::MJPG, FormatCode::MJPG)).restartInterval, 3u);
    }
}

// Catches a failed step that is passed over, which would deliver an earlier frame from the work buffers.
TEST(ResizeImage, ReportsTheStepThatFailed) {
    const struct {
        FormatCode source;
        FormatCode target;
        const char* line;
    } cases[] = {
        {FormatCode::Unknown, FormatCode::YUY2, "<DMFT> ResizeImage: source format error.\n"},
        {FormatCode::H264, FormatCode::YUY2,
         "<DMFT> Can't convert from format 0x4 to format YUY2 because of no convert function.\n"},
        {FormatCode::NV12, FormatCode::YUY2, "<DMFT> Convert format(f 7,w 8,h 4,frame length 32) to YUY2 error.\n"},
        {FormatCode::YUY2, FormatCode::L8, "<DMFT> ippiResizeYUV422_8u_C2R failed wrong image size or buffer length\n"},
        {FormatCode::L8, FormatCode::Unknown, "<DMFT> ResizeImage: destination format error.\n"},
        {FormatCode::L8, FormatCode::I420,
         "<DMFT> Can't convert from format YUY2 to format 0x2 because of no convert function.\n"},
        {FormatCode::L8, FormatCode::RGB24, "<DMFT> Convert YUY2 format to (f 3,w 4,h 2,frame length 16) error.\n"}};
    // Each case gets 32 source bytes for 8x4 and 16 target bytes for 4x2, which decides how far it
    // comes. NV12 would need 48 bytes and fails in the first conversion, YUY2 would need 64 and
    // fails in the resize. L8 needs just 32, so its cases reach the last step, where RGB24 would
    // need 24 bytes of output.
    for (const auto& [source, target, line] : cases) {
        const TraceCapture trace;
        ResizeWork work;
        Frame output(16);
        EXPECT_FALSE(ResizeImage(Frame(32), {source, {8, 4}}, output, {target, {4, 2}}, work));
        EXPECT_EQ(trace.lines.back(), line);
    }
}

// The privacy picture is drawn over the camera's frame, which is sent on even after a failure.
TEST(ResizeImage, CoversTheTargetEvenInAFormatThatItCannotWrite) {
    // The lengths are the whole target: 4x2 pixels of I420 take 12 bytes. The source is flat, so
    // scaling cannot change its value, and a byte that was not covered would keep its random
    // content.
    for (const auto& [format, length] : {std::pair{FormatCode::I420, 12}, {FormatCode::Unknown, 16}}) {
        ResizeWork work;
        Frame output = RandomBytes(length);
        EXPECT_FALSE(ResizeImage(Frame(64, 90), {FormatCode::YUY2, {8, 4}}, output, {format, {4, 2}}, work));
        EXPECT_EQ(output, Frame(length, 90));
    }
}

}  // namespace
}  // namespace cvdmft::test
