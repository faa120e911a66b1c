#include "imaging/convert.h"
#include "imaging/jpeg_markers.h"
#include "support/painted_frame.h"
#include "support/system_test.h"
#include "util/buffer_lock.h"

namespace cvdmft::test {
namespace {

class PrivacyPictureTest : public SystemTest {
protected:
    // A camera whose pin offers every format that can be made from these.
    static CameraModel CameraWith(std::vector<VideoType> types) {
        return NamedCamera("plain").WithProfile(PERIOT_CLASS).WithTypes(std::move(types));
    }

    // Every byte that an application can reach through the delivered sample.
    ByteString AllBytesFor(const Frame& input) {
        clock.Advance(33ms);
        const ComPtr<IMFSample> sample = server().SendSample(MakeSample(input)).value().sample;
        ByteString bytes;
        ComPtr<IMFMediaBuffer> buffer;
        for (DWORD index = 0; SUCCEEDED(sample->GetBufferByIndex(index, buffer.Put())); ++index) {
            const BufferLock lock(buffer.Get());
            bytes.insert(bytes.end(), lock.Room().begin(), lock.Room().end());
        }
        return bytes;
    }

    // Live frames first, so that every buffer on the way has held one.
    void ExpectPrivacyIn(const VideoType& type) {
        SCOPED_TRACE(ToText(type));
        Start(type);
        const Frame first = PaintedFrame(server().InputType(), [](int x, int y) { return (x * 7 + y * 3) % 200 + 20; });
        const Frame second = PaintedFrame(server().InputType(), [](int x, int) { return 230 - x % 190; });
        ASSERT_EQ(Set(kPrivacy, 0), S_OK);
        const Frame live = Process(first);

        ASSERT_EQ(Set(kPrivacy, 1), S_OK);
        ExpectSymbol(Process(first));
        trace.Clear();
        EXPECT_TRUE(AllBytesFor(first) == AllBytesFor(second)) << "the output depends on the live picture";
        EXPECT_EQ(trace.Count("ResizeImage enter"), 0) << "the picture is made again for a frame of its type";

        ASSERT_EQ(Set(kPrivacy, 0), S_OK);
        EXPECT_TRUE(Process(first).bytes == live.bytes) << "the live picture does not return";
        Stop();
    }

    static void ExpectSymbol(const Frame& frame) {
        const auto [width, height] = frame.type.size;
        if (frame.type.format != FormatCode::MJPG) {
            EXPECT_EQ(frame.bytes.size(), FrameLength(frame.type));
        }
        const ByteString luma = Convert(frame, FormatCode::L8).bytes;
        ASSERT_EQ(luma.size(), frame.type.size.Pixels());
        EXPECT_LE(std::ranges::max(std::span(luma).first(luma.size() / 4)), 45);
        EXPECT_LE(std::ranges::max(std::span(luma).last(luma.size() / 4)), 45);
        EXPECT_GT(std::ranges::count_if(luma, [](uint8_t value) { return value > 180; }), width * height / 50);
        const auto firstBright = std::ranges::find_if(luma, [](uint8_t value) { return value > 180; }) - luma.begin();
        EXPECT_LT(firstBright % width, width / 2) << "the stroke begins at the upper left";
    }

    // Checks two frames of a stream with this restart interval, and gives how often the picture was encoded for it.
    int EncodingsFor(const VideoType& type, uint16_t interval) {
        SCOPED_TRACE(testing::Message() << type << ", interval " << interval);
        Start(type);
        EXPECT_EQ(Set(kPrivacy, 1), S_OK);
        trace.Clear();
        for (int frame = 0; frame < 2; ++frame) {
            const Frame output = Process(JpegWithInterval(type, interval));
            ExpectSymbol(output);
            EXPECT_EQ(FindJpegRestartInterval(output.bytes).interval.value_or(0), interval);
        }
        Stop();
        return trace.Count("ResizeImage enter");
    }

    static Frame JpegWithInterval(const VideoType& type, uint16_t interval) {
        Frame frame{type, ByteString(type.size.Yuy2Length())};
        const uint32_t flags = interval != 0 ? ConvertOptions::kRestartMarkers : ConvertOptions::kNoRestartMarkers;
        const ByteString picture = PaintedFrame(Yuy2(type.size.width, type.size.height), Landscape).bytes;
        frame.bytes.resize(YUY2ToMJPG(picture, type.size, frame.bytes, {flags, interval}).value());
        return frame;
    }
};

// Catches live bytes behind the picture's end, a length kept from the frame, a buffer too small for RGB24 or 4K, and
// a picture that is made for every frame.
TEST_F(PrivacyPictureTest, NoLiveByteGetsOutInAnyFormatOrSize) {
    Open(CameraWith(
        {Yuy2(), Mjpg(), Yuy2(800, 600), Mjpg(1920, 1080), Nv12(1280, 720), L8(320, 240), Yuy2(3840, 2160)}));
    const std::vector<VideoType> types = server().OutputTypes();
    ASSERT_THAT(types, testing::IsSupersetOf({Rgb24(), Mjpg(), Nv12(1280, 720), Rgb24(3840, 2160)}));
    for (const VideoType& type : types) {
        ExpectPrivacyIn(type);
    }
}

TEST_F(PrivacyPictureTest, NoLiveByteGetsOutBehindTheSystemDecoder) {
    Open(NamedCamera("blur-mjpeg").WithTypes({Mjpg(), Mjpg(424, 240), Mjpg(1920, 1080)}));
    for (const VideoType& type : server().OutputTypes()) {
        ExpectPrivacyIn(type);
    }
    EXPECT_TRUE(trace.Has("Lock buffer ok, OriginBuffer"));
}

// Catches a picture that is kept when the camera's interval changes, or is made again for every frame.
TEST_F(PrivacyPictureTest, AJpegHasTheCamerasRestartInterval) {
    Open(CameraWith({Mjpg(1280, 720), Mjpg(1920, 1080)}));
    EXPECT_EQ(EncodingsFor(Mjpg(1280, 720), 80), 0);
    EXPECT_EQ(EncodingsFor(Mjpg(1280, 720), 7), 1);
    EXPECT_EQ(EncodingsFor(Mjpg(1280, 720), 0), 1);
    EXPECT_EQ(EncodingsFor(Mjpg(1920, 1080), 120), 1);
    EXPECT_TRUE(trace.Has("JpegImageWidth 640, device width 1920"));

    Open(
        NamedCamera("plain").WithProfile(GENERAL_SUBSCRIBER, SUB_Resize).WithTypes({Mjpg(1920, 1080), Mjpg(800, 600)}));
    EXPECT_EQ(EncodingsFor(Mjpg(1920, 1080), 40), 0);
    EXPECT_EQ(EncodingsFor(Mjpg(800, 600), 40), 1);
    EXPECT_TRUE(trace.Has("JpegImageWidth 1280, device width 800"));
}

// Catches a restart interval learnt from raw pixels, as a driver may still send them in the type before a change:
// the picture would lack the camera's markers for the rest of the stream.
TEST_F(PrivacyPictureTest, OnlyAJpegTellsTheCamerasRestartInterval) {
    Open(CameraWith({Mjpg(1280, 720)}));
    const Frame raw{Mjpg(1280, 720), PaintedFrame(Yuy2(1280, 720), Landscape).bytes};
    for (const bool privacyFirst : {true, false}) {
        SCOPED_TRACE(privacyFirst ? "privacy on before" : "privacy on after");
        Start(Mjpg(1280, 720));
        ASSERT_EQ(Set(kPrivacy, privacyFirst), S_OK);
        EXPECT_EQ(Send(raw).has_value(), !privacyFirst) << "a picture was made without the camera's interval";
        ASSERT_EQ(Set(kPrivacy, 1), S_OK);
        const Frame output = Process(JpegWithInterval(Mjpg(1280, 720), 80));
        ExpectSymbol(output);
        EXPECT_EQ(FindJpegRestartInterval(output.bytes).interval.value_or(0), 80);
        Stop();
    }
}

TEST_F(PrivacyPictureTest, ABrokenFrameShowsThePictureOrNothing) {
    Open(CameraWith({Yuy2(), Mjpg()}));
    for (const VideoType& type : {Yuy2(), Mjpg()}) {
        Start(type);
        ASSERT_EQ(Set(kPrivacy, 1), S_OK);
        Frame frame = SceneFrame();
        frame.bytes.resize(1000);
        ExpectSymbol(Process(frame));
        frame.bytes.clear();
        EXPECT_FALSE(Send(frame)) << type;
        Stop();
    }
}

// Catches a picture that cannot be made for a type and is attempted again on every frame (a decode, a frame of
// fresh memory and a trace under the pin's lock each time), and a frame of such a type that gets out.
TEST_F(PrivacyPictureTest, APictureThatCannotBeMadeIsNotAttemptedOnEveryFrame) {
    const VideoType h264{FormatCode::H264, {640, 480}};
    Open(CameraWith({h264, Yuy2()}));
    for (int round = 0; round < 2; ++round) {
        Start(h264);
        ASSERT_EQ(Set(kPrivacy, 1), S_OK);
        trace.Clear();
        Frame frame{h264, ByteString(5000, 0x55)};
        for (int number = 0; number < 4; ++number) {
            EXPECT_FALSE(Send(frame)) << "frame " << number;
        }
        EXPECT_EQ(trace.Count("ResizeImage enter"), 1) << "round " << round;
        Stop();

        // Another type in between makes the picture anew, and the next H.264 stream tries once more.
        Start(Yuy2());
        ExpectSymbol(Process(SceneFrame()));
        Stop();
        ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    }
}

// Catches a processor that runs after the privacy picture, or before it on what is not YUY2.
TEST_F(PrivacyPictureTest, NoOtherProcessorTouchesThePicture) {
    Open(CameraWith({Yuy2()}));
    Start();
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    const Frame alone = Process(SceneFrame());
    ASSERT_EQ(Set(kZoom, 300), S_OK);
    ASSERT_EQ(Set(kVideoMode, KS_VideoControlFlag_FlipHorizontal), S_OK);
    EXPECT_TRUE(Process(SceneFrame()).bytes == alone.bytes);
    SavePicture(alone, "privacy");
}

}  // namespace
}  // namespace cvdmft::test
