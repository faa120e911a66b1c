/*
 * Drives scene pictures through the transform and judges what comes out: the picture, its time
 * stamps and metadata, the identity of its buffer, and whether anything comes out at all. A test
 * opens a camera model, sets the controls it needs, starts an output type and sends frames; an
 * empty result from Send means that nothing was delivered. Zoom is often set first, so that frames
 * have to be processed instead of handed on in the camera's buffer. Some tests hang an action on a
 * trace line to act in the middle of a frame, and others stop collecting output so that samples
 * stay queued.
 */
#include <latch>
#include <thread>

#include "imaging/convert.h"
#include "imaging/jpeg_markers.h"
#include "platform/guids.h"
#include "support/system_test.h"
#include "util/buffer_lock.h"
#include "util/samples.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// JPEG and RGB24 both lose a little.
constexpr double kSamePicture = 2.5;
// A lower bound, where the limit above is an upper one. The gap between 2.5 and 15 keeps coding
// loss from passing for another picture.
constexpr double kOtherPicture = 15;

CameraModel CameraOf(int customerClass, uint32_t subFeatures, std::vector<VideoType> types) {
    return NamedCamera("plain").WithProfile(customerClass, subFeatures).WithTypes(std::move(types));
}

// Has zoom and privacy, and no system decoder.
CameraModel FullCamera(std::vector<VideoType> types, uint32_t subFeatures = 1) {
    return CameraOf(PERIOT_CLASS, subFeatures, std::move(types));
}

// Cuts the frame or pads it with 0x80 and leaves its type alone, so the type still claims the
// original size. The frame is taken by value, so the caller's copy stays whole.
Frame WithLength(Frame frame, size_t length) {
    frame.bytes.resize(length, 0x80);
    return frame;
}

// What a client that keeps the frame's width expects of a lower frame.
Frame MiddleRows(const Frame& frame, int height) {
    Frame result = Convert(frame, FormatCode::YUY2);
    // YUY2 takes two bytes a pixel.
    const size_t rowLength = frame.type.size.width * 2;
    // The rows to drop are halved before they are multiplied, so the cut falls on a row boundary.
    // From 640x480 to 360 rows, 60 rows of 1280 bytes leave the top, and the resize below takes
    // the other 60 off the bottom. The height must not exceed the frame's; an equal one cuts
    // nothing.
    result.bytes.erase(result.bytes.begin(), result.bytes.begin() + (frame.type.size.height - height) / 2 * rowLength);
    result.bytes.resize(height * rowLength);
    result.type.size.height = height;
    return result;
}

class FrameRoadTest : public SystemTest {
protected:
    // The clock moves 33 ms before the send, so successive samples arrive at about 30 a second.
    // The value() demands a delivered sample; a test that expects none must use Send instead.
    ComPtr<IMFSample> Deliver(ComPtr<IMFSample> sample) {
        clock.Advance(33ms);
        return server().SendSample(std::move(sample)).value().sample;
    }

    // For a test that collects the output itself. Null if there is none.
    ComPtr<IMFSample> Pull() {
        // An empty queue is expected to return S_OK as well and shows itself by a pSample that
        // stays null. Adopt takes over the reference that came with the sample, without adding one
        // that would keep it alive.
        MFT_OUTPUT_DATA_BUFFER output{};
        DWORD status = 0;
        EXPECT_EQ(transform().ProcessOutput(0, 1, &output, &status), S_OK);
        return ComPtr<IMFSample>::Adopt(output.pSample);
    }

    // Runs `action` once, on the DLL's thread, when it writes a line with `text`.
    void OnTraceLine(std::string text, std::function<void()> action) {
        // The flag is shared because std::function copies its target, and an atomic cannot be
        // copied. It is exchanged before the action runs, so a matching line written by the action
        // itself, or by another thread meanwhile, does not start it again.
        trace.Listen([text, action, done = std::make_shared<std::atomic<bool>>()](const std::string& line) {
            if (line.find(text) != line.npos && !done->exchange(true)) {
                action();
            }
        });
    }

    void ExpectStreams(const VideoType& type, DWORD stream) {
        SCOPED_TRACE(camera().Model().name + ' ' + ToText(type) + " on stream " + std::to_string(stream));
        Start(type, stream);
        for (int number = 0; number < 3; ++number) {
            // Picture, time and duration differ from frame to frame, so an earlier frame delivered
            // again would fail the comparisons below.
            Frame frame = SceneFrame(number * 20, stream);
            frame.time = 1000 + number;
            frame.duration = 333'333 + number;
            const Frame output = Process(frame, stream);
            EXPECT_LT(LumaDifference(output, MiddleRows(frame, type.size.height)), kSamePicture);
            // Where FrameLength gives 0 there is no fixed length to compare with, and the size
            // goes unchecked.
            EXPECT_TRUE(FrameLength(type) == 0 || output.bytes.size() == FrameLength(type));
            EXPECT_EQ(output.time, frame.time);
            EXPECT_EQ(output.duration, frame.duration);
            EXPECT_TRUE(output.hasMetadata);
            EXPECT_EQ(output.discontinuity, number == 0);
        }
        Stop(stream);
    }
};

// One transform goes through all its types, so whatever a type leaves behind meets the next. Each frame keeps its
// time, duration and metadata, and the first of each type is marked.
TEST_F(FrameRoadTest, EveryOfferedTypeShowsThePicture) {
    const std::vector both{Yuy2(), Mjpg(), Yuy2(320, 240), Mjpg(320, 240)};
    const CameraModel models[] = {
        NamedCamera("plain").WithTypes({Mjpg(), Yuy2(), Nv12(), L8(320, 240)}),
        NamedCamera("yuv").WithTypes(both),
        NamedCamera("ptz")
            .WithTypes(both)
            .ListedIn("mjpeg_rgb24")
            .WithStream(PINNAME_IMAGE, {Yuy2(1280, 720), Mjpg(1280, 720)}),
        NamedCamera("plain").WithTypes({L8(320, 240)}).ListedIn("l8_output"),
        FullCamera(both, SUB_KeResMap),
        FullCamera(both, SUB_Resize),
        NamedCamera("ir").ListedIn("ir_square_frame"),
    };
    for (const CameraModel& model : models) {
        Open(model);
        // Streams and types come from what the server lists, not from the model's own list, so
        // output types that the transform adds are covered too.
        for (const DWORD stream : server().OutputStreams()) {
            for (const VideoType& type : server().OutputTypes(stream)) {
                ExpectStreams(type, stream);
            }
        }
    }
}

// Catches a processor that is handed another format as if it were YUY2, and YUY2 that leaves under another type.
TEST_F(FrameRoadTest, ProcessorsWorkInEveryFormatThatConverts) {
    // The first start gives a zoomed picture as the reference, and the other output types have to
    // show the same one. Zoom stays set across the restarts.
    Open(FullCamera({Yuy2(), Mjpg(), Nv12(), L8(640, 480)}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start();
    const Frame zoomed = Process(SceneFrame());
    // Without this a zoom that did nothing would pass, since the unzoomed pictures would match
    // each other as well.
    ASSERT_GT(LumaDifference(zoomed, SceneFrame()), kOtherPicture);
    for (const VideoType& type : server().OutputTypes()) {
        Stop();
        Start(type);
        EXPECT_LT(LumaDifference(Process(SceneFrame()), zoomed), kSamePicture) << type;
    }
}

TEST_F(FrameRoadTest, KeepsDurationAndMetadataAndStampsAMissingTime) {
    Open("ptz");
    Start(Rgb24());
    const ComPtr<IMFSample> input = MakeSample(SceneFrame());
    input->SetSampleDuration(333333);
    // Taken before the send, so a stamp made from the system time while the frame passes through
    // cannot be smaller.
    const LONGLONG before = MFGetSystemTime();
    const ComPtr<IMFSample> output = Deliver(input);

    LONGLONG value = 0;
    EXPECT_EQ(output->GetSampleDuration(&value), S_OK);
    EXPECT_EQ(value, 333333);
    EXPECT_EQ(output->GetSampleTime(&value), S_OK);
    EXPECT_GE(value, before);
    // A null value pointer asks only whether the item is there.
    EXPECT_EQ(output->GetItem(MFSampleExtension_CaptureMetadata, nullptr), S_OK);
}

TEST_F(FrameRoadTest, PassesTheCamerasOwnBufferThrough) {
    Open("plain");
    for (const VideoType& type : {Yuy2(), Mjpg()}) {
        Start(type);
        const ComPtr<IMFSample> input = MakeSample(SceneFrame());
        // The test compares buffer pointers, not contents, so a faithful copy would fail too.
        // Holding this reference also keeps the address from being given to a new buffer.
        const ComPtr<IMFMediaBuffer> buffer = FirstBufferOf(*input);
        EXPECT_EQ(FirstBufferOf(*Deliver(input)), buffer) << type;
        Stop();
    }
}

// The mark lies behind the frame, where no conversion writes and a new buffer would not have it.
TEST_F(FrameRoadTest, ReusesOutputBuffersButNotOneTheClientHolds) {
    Open(FullCamera({Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start(Mjpg());
    // Keeping this sample means its buffer is still in use during the ten frames below. Its bytes
    // are copied now and compared at the end, which would show a later frame written over it.
    const ComPtr<IMFSample> held = Deliver(MakeSample(SceneFrame()));
    const ByteString heldBytes = ReadSample(*held, Mjpg()).bytes;

    constexpr uint8_t kMark = 0xA5;
    int fresh = 0;
    for (int number = 1; number <= 10; ++number) {
        const BufferLock output(FirstBufferOf(*Deliver(MakeSample(SceneFrame(number * 5)))).Get());
        // The exchange leaves the mark and returns what was there before, so a buffer counts as
        // fresh when it comes without the mark. With two buffers taking turns, the first two
        // frames count and the other eight find the mark, which gives 2.
        fresh += std::exchange(output.Room().back(), kMark) != kMark;
    }
    EXPECT_LE(fresh, 2);
    EXPECT_EQ(ReadSample(*held, Mjpg()).bytes, heldBytes);
}

TEST_F(FrameRoadTest, ABrokenFrameRepeatsOnlyAGoodOneOfThisType) {
    Open("ptz");
    Start(Rgb24());
    const size_t length = FrameLength(Yuy2());
    // No good frame has gone through yet, so there is nothing to repeat and nothing comes out.
    EXPECT_FALSE(Send(WithLength(SceneFrame(), length - 2)));

    const Frame good = Process(SceneFrame());
    for (const size_t wrong : {size_t{0}, size_t{1}, length / 2, length - 2, length + 2}) {
        // The broken frame is made from another picture than the good one, so equal bytes below
        // can only mean a repeat. The time 77 shows that the repeat carries the broken frame's
        // time, not that of the frame it repeats.
        Frame broken = WithLength(SceneFrame(40), wrong);
        broken.time = 77;
        const Frame repeated = Process(broken);
        EXPECT_EQ(repeated.bytes, good.bytes) << wrong;
        EXPECT_EQ(repeated.time, 77);
    }
    EXPECT_LT(LumaDifference(Process(SceneFrame(40)), SceneFrame(40)), kSamePicture);

    Stop();
    // The good frames so far were of another size. A repeat after this restart would deliver a
    // picture that does not fit the new type.
    Start(Rgb24(320, 240));
    EXPECT_FALSE(Send(WithLength(SceneFrame(), 100)));
}

// The last photo, and the last frame before a flush, may be from long ago.
TEST_F(FrameRoadTest, ABrokenFrameRepeatsNoPhotoAndNothingFromBeforeAFlush) {
    Open(FullCamera({Mjpg()}).WithStream(PINNAME_IMAGE, {Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start(Mjpg());
    Start(Mjpg(), 1);
    // Both streams get the same treatment, a good frame and then this one. The photo stream has to
    // stay silent where the live stream repeats, and after the flush the live stream is silent
    // too.
    const Frame broken = WithLength(SceneFrame(), 100);
    Process(SceneFrame(), 1);
    EXPECT_FALSE(Send(broken, 1));

    Process(SceneFrame());
    EXPECT_TRUE(Send(broken));
    ASSERT_EQ(transform().FlushOutputStream(0, 0), S_OK);
    EXPECT_FALSE(Send(broken));
}

TEST_F(FrameRoadTest, ABrokenFrameIsNeitherPassedThroughNorProcessed) {
    Open(FullCamera({Yuy2()}));
    Start();
    for (const int zoom : {100, 200}) {
        ASSERT_EQ(Set(kZoom, zoom), S_OK);
        for (const size_t wrong : {size_t{0}, FrameLength(Yuy2()) - 2, FrameLength(Yuy2()) + 2}) {
            // A good frame goes ahead of each broken one, so an empty result is not for want of
            // something to repeat. The two zooms cover the road that hands the buffer on and the
            // one that processes it; for 640x480 the lengths are 0, 614398 and 614402 instead of
            // 614400.
            EXPECT_TRUE(Send(SceneFrame()));
            EXPECT_FALSE(Send(WithLength(SceneFrame(), wrong))) << wrong << " bytes at zoom " << zoom;
        }
    }
}

TEST_F(FrameRoadTest, AMalformedJpegDoesNotStallTheStream) {
    Open("yuv");
    Start();
    const Frame jpeg = SceneFrame();
    Frame otherSize = ColourFrame(Scene(320, 240), 0, Mjpg(320, 240));
    // In turn: a JPEG cut off halfway, 5000 bytes of 0x80 with no JPEG structure, and a sound JPEG
    // whose size is not the stream's. Each has to give the good frame sent just before it.
    for (const Frame& broken : {WithLength(jpeg, jpeg.bytes.size() / 2), WithLength(Frame{Mjpg()}, 5000), otherSize}) {
        const Frame good = Process(SceneFrame(30));
        EXPECT_EQ(Process(broken).bytes, good.bytes);
    }
    EXPECT_LT(LumaDifference(Process(jpeg), jpeg), kSamePicture);
}

TEST_F(FrameRoadTest, ExpandsBareLumaUnderTheYuy2Type) {
    Open("plain");
    Start();
    // One byte a pixel, 307200 for 640x480, is half of what YUY2 needs. The frame below carries
    // these bytes under the YUY2 type and has to come out expanded instead of being dropped for
    // its length.
    const Frame luma = Convert(SceneFrame(), FormatCode::L8);
    EXPECT_EQ(Process({Yuy2(), luma.bytes}).bytes, Convert(luma, FormatCode::YUY2).bytes);
}

TEST_F(FrameRoadTest, DropsOneFrameAfterASlowOneButNotAfterARestart) {
    Open("plain");
    Start();
    const auto sendSlowly = [this](std::chrono::milliseconds work) {
        // The clock advances when the conversion traces its line, so the time passes inside the
        // transform's work and not between two frames.
        OnTraceLine("Convert from src to dest", [this, work] { clock.Advance(work); });
        return Send(SceneFrame()).has_value();
    };
    // The braces evaluate their elements from left to right, so the four sends happen in this
    // order. 66 ms is still in time; 67 ms is too slow, and the frame after it is dropped although
    // it takes no time itself. The frame of 99 ms is delivered but would cost the next one, which
    // is what the restart below has to clear.
    EXPECT_THAT((std::vector{sendSlowly(66ms), sendSlowly(67ms), sendSlowly(0ms), sendSlowly(99ms)}),
                ElementsAre(true, true, false, true));
    Stop();
    Start();
    EXPECT_TRUE(sendSlowly(0ms));
}

TEST_F(FrameRoadTest, StreamsWithoutAUsableFrameRate) {
    Open(NamedCamera("plain").WithTypes({Yuy2(640, 480, 0), Yuy2(640, 480, 2000)}));
    // A rate of 0 cannot be divided by, and at 2000 a frame lasts half a millisecond, which is 0
    // in whole ones. The second send would show it if the first were wrongly taken for a slow
    // frame.
    for (const uint32_t rate : {0, 2000}) {
        Start(Yuy2(640, 480, rate));
        EXPECT_TRUE(Send(SceneFrame()) && Send(SceneFrame())) << rate;
        Stop();
    }
}

// Catches a walk over the raw metadata that trusts its sizes, on every road that reads the IR flag; and an IR frame
// whose item overstates its size, or leaves out the flags that the buffer holds, delivered as a colour frame.
TEST_F(FrameRoadTest, StreamsThroughHostileMetadata) {
    // An item is its id, its size in bytes with the eight of the header included, and then its
    // data. A size of 0 would hold a walk on the same item, and 0xFFFFFFF8 makes a 32-bit sum
    // wrap. {6, 16, 2} claims 16 bytes where 12 exist, and {6, 8, 2} ends before its third word.
    const struct {
        std::vector<uint32_t> words;
        bool irFrame;
    } rawStreams[] = {
        {{}, false},
        {{6}, false},
        {{6, 0, 2, 9}, false},
        {{1, 0, 6, 16, 2, 9}, false},
        {{1, 4, 6, 16, 2, 9}, false},
        {{1, 0xFFFFFFF8, 6, 16}, false},
        {{6, 8, 2}, true},
        {{6, 16, 2}, true},
        {{6, 0xFFFFFFFF, 2, 9}, true},
    };
    for (const std::string name : {"plain", "ir", "blur", "blur-mjpeg"}) {
        SCOPED_TRACE(name);
        Open(name);
        Start(server().OutputTypes().at(0));
        // The blur changes the room, so there only delivery is asked for; and it takes the IR frames.
        const bool blurred = name.starts_with("blur");
        Set(kBlur, 1);
        for (const auto& [words, irFrame] : rawStreams) {
            Frame frame = SceneFrame(10);
            // The empty row still sets the metadata, to zero bytes, which is not the same as a
            // frame without any.
            frame.rawMetadata.emplace(reinterpret_cast<const uint8_t*>(words.data()),
                                      reinterpret_cast<const uint8_t*>(words.data() + words.size()));
            if (blurred) {
                EXPECT_EQ(Send(frame).has_value(), !irFrame) << words.size() << " words";
                continue;
            }
            EXPECT_LT(LumaDifference(Process(frame), frame), kSamePicture) << words.size() << " words";
        }
        // An ordinary frame with another picture follows, to show that the rows before it left the
        // stream working.
        const Frame good = SceneFrame(30);
        const Frame output = Process(good);
        EXPECT_TRUE(blurred || LumaDifference(output, good) < kSamePicture);
    }
}

TEST_F(FrameRoadTest, AFlushOrAStopEmptiesTheQueue) {
    Open("plain");
    // Nobody fetches the output now, so each delivered sample stays in the transform's queue and
    // LiveSamples can count it.
    server().collectsOutput = false;
    // Stop has to be last, because the loop does not start the stream again between the ends.
    const std::function<void()> ends[] = {
        [this] { transform().ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0); },
        [this] { transform().FlushOutputStream(0, 0); },
        [this] { Stop(); },
    };
    Start();
    for (const auto& end : ends) {
        Send(SceneFrame());
        Send(SceneFrame());
        EXPECT_EQ(LiveSamples(), 2);
        end();
        EXPECT_EQ(LiveSamples(), 0);
    }
    Start();
    // This sample is not collected, so the fixture is torn down with a queue that still holds
    // something.
    Send(SceneFrame());
}

TEST_F(FrameRoadTest, ShutsDownUnderAFeedingThread) {
    Open(FullCamera({Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start(Mjpg());
    // The loop ends when Feed fails, which the shutdown has to bring about. The jthread joins in
    // its destructor, so a transform that went on accepting samples would hang the test here.
    const std::jthread feeder([this, frame = SceneFrame()] {
        while (SUCCEEDED(server().Feed(MakeSample(frame)))) {
        }
    });
    // Waiting for three outputs makes sure that the shutdown meets a stream in full flow.
    EXPECT_TRUE(server().WaitForEvents(METransformHaveOutput, 3));
    EXPECT_EQ(server().Shutdown(), S_OK);
}

// Catches a road that keeps the id of every thread that ever brought it a frame: a frame server's pool gives it new
// threads for as long as it runs, and each id it kept was a block of the heap for good.
TEST_F(FrameRoadTest, CountsTheFeedingThreadsThatAreStillAlive) {
    Open("plain");
    Start();
    const auto threadsCounted = [this] {
        // Reads the number behind the last colon of the newest such line. A frame must have been
        // sent before, or there is no line to take.
        const std::string line = trace.LinesWith("total thread id num:").back();
        return std::stoi(line.substr(line.rfind(':') + 1));
    };
    ASSERT_TRUE(Send(SceneFrame()));
    // Each thread is joined before the next one starts, so at most one of the eight is alive at a
    // time. A count that kept the ended ones would reach 9.
    for (int thread = 0; thread < 8; ++thread) {
        std::jthread([this] { EXPECT_TRUE(Send(SceneFrame())); }).join();
    }
    EXPECT_EQ(threadsCounted(), 2);  // This one and the last of them, whose end shows once another comes.

    std::latch sent(1);
    std::latch released(1);
    // The thread stays alive after its frame until it is released. The latches are declared ahead
    // of it so that they outlive it, and an early return before the release would leave its
    // destructor waiting for good.
    const std::jthread waiting([&] {
        EXPECT_TRUE(Send(SceneFrame()));
        sent.count_down();
        released.wait();
    });
    sent.wait();
    std::jthread([this] { EXPECT_TRUE(Send(SceneFrame())); }).join();
    EXPECT_EQ(threadsCounted(), 3);  // Those that are alive stay counted.
    released.count_down();
}

// The switch is thrown between the road's decision and the chain, in both directions. The frame that was
// prepared as a live one is not delivered under privacy.
TEST_F(FrameRoadTest, DecidesPrivacyOnceAFrame) {
    Open(FullCamera({Yuy2(), Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    for (const VideoType& type : {Mjpg(), Rgb24()}) {
        Start(type);
        const Frame live = Process(SceneFrame());
        // The privacy switch turns on when this line is traced, after the frame has been prepared
        // as a live one. That frame must vanish; the next is the first to show the privacy
        // picture.
        OnTraceLine("->COutPin::DoGlobalTransform", [this] { Set(kPrivacy, 1); });
        EXPECT_FALSE(Send(SceneFrame())) << type;

        const Frame hidden = Process(SceneFrame());
        EXPECT_GT(LumaDifference(hidden, live), kOtherPicture) << type;
        OnTraceLine("->COutPin::DoGlobalTransform", [this] { Set(kPrivacy, 0); });
        // Privacy goes off in the middle of this frame, which still comes out as the privacy
        // picture. The live picture returns with the frame after it, byte for byte.
        EXPECT_EQ(Process(SceneFrame()).bytes, hidden.bytes) << type;
        EXPECT_EQ(Process(SceneFrame()).bytes, live.bytes) << type;
        Stop();
    }
}

TEST_F(FrameRoadTest, NothingFromBeforePrivacyGetsOutAfterIt) {
    Open(FullCamera({Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start(Mjpg());
    constexpr uint8_t kMark = 0xA5;
    // Returns the lock on the next output buffer as a temporary, which lasts to the end of the
    // statement that reads or writes through it.
    const auto nextBuffer = [this] { return BufferLock(FirstBufferOf(*Deliver(MakeSample(SceneFrame()))).Get()); };
    // Four frames put the mark into the buffers in circulation. Finding it again after the switch
    // would mean that a buffer from before privacy was still in use.
    for (int i = 0; i < 4; ++i) {
        nextBuffer().Room().back() = kMark;
    }
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    EXPECT_NE(nextBuffer().Room().back(), kMark);
    ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    // A broken frame would repeat the last good one if it could; after privacy neither the earlier
    // live frame nor the privacy picture may serve.
    EXPECT_FALSE(Send(WithLength(SceneFrame(), 100)));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(nextBuffer().Room().back(), kMark);
    }
}

// A slow client comes for its frames after privacy has come on, with or without a privacy picture behind them.
TEST_F(FrameRoadTest, PrivacyDropsTheLiveFramesThatAreStillQueued) {
    Open(FullCamera({Yuy2()}));
    Start();
    server().collectsOutput = false;
    for (const int pictures : {0, 2}) {
        // The previous round leaves privacy on, and the two frames below must be queued as live
        // ones.
        ASSERT_EQ(Set(kPrivacy, 0), S_OK);
        Send(SceneFrame());
        Send(SceneFrame());
        ASSERT_EQ(Set(kPrivacy, 1), S_OK);
        for (int number = 0; number < pictures; ++number) {
            Send(SceneFrame());
        }
        int delivered = 0;
        // Pull returns null once the queue is empty, which ends the loop. The count must equal the
        // number of privacy pictures: 0 in the first round and 2 in the second, with the two live
        // frames gone in both.
        for (; const ComPtr<IMFSample> sample = Pull(); ++delivered) {
            EXPECT_GT(LumaDifference(ReadSample(*sample, Yuy2()), SceneFrame()), kOtherPicture);
        }
        EXPECT_EQ(delivered, pictures);
    }
}

TEST_F(FrameRoadTest, PrivacyTakesThumbnailAndFacesOffAPhoto) {
    Open(FullCamera({Yuy2()}).WithStream(PINNAME_IMAGE, {Yuy2()}));
    Start(Yuy2(), 1);
    const auto metadataOf = [](IMFSample& sample) {
        ComPtr<IMFAttributes> metadata;
        sample.GetUnknown(MFSampleExtension_CaptureMetadata, IID_PPV_ARGS(metadata.Put()));
        return metadata;
    };
    // The round without privacy shows that the thumbnail and the faces normally survive; without
    // it their absence would prove nothing.
    for (const bool privacy : {false, true}) {
        ASSERT_EQ(Set(kPrivacy, privacy), S_OK);
        const Frame photo = SceneFrame(0, 1);
        const ComPtr<IMFSample> input = MakeSample(photo);
        // Only the presence of the two items is checked later, so the photo's own buffer and 32 of
        // its bytes will do as contents.
        input->SetUnknown(MFSampleExtension_PhotoThumbnail, FirstBufferOf(*input).Get());
        metadataOf(*input)->SetBlob(MF_CAPTURE_METADATA_FACEROIS, photo.bytes.data(), 32);

        const ComPtr<IMFSample> output = server().SendSample(input, 1).value().sample;
        EXPECT_EQ(ReadSample(*output, Yuy2()).bytes != photo.bytes, privacy);
        EXPECT_EQ(FAILED(output->GetItem(MFSampleExtension_PhotoThumbnail, nullptr)), privacy);
        EXPECT_EQ(FAILED(metadataOf(*output)->GetItem(MF_CAPTURE_METADATA_FACEROIS, nullptr)), privacy);
    }
}

TEST_F(FrameRoadTest, AFormatWithoutConversionsIsUntouchedOrUnderPrivacyDropped) {
    const VideoType i420{FormatCode::I420};
    Open(FullCamera({i420}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start(i420);
    // I420 takes one and a half bytes a pixel, 460800 for 640x480. The luma fills the first 307200
    // and the padding of 0x80 makes the remaining 153600 neutral chroma.
    const Frame frame{i420, WithLength(Convert(ColourFrame(Scene(640, 480), 0, Yuy2()), FormatCode::L8), 460800).bytes};
    EXPECT_EQ(Process(frame).bytes, frame.bytes);
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    EXPECT_FALSE(Send(frame));
}

TEST_F(FrameRoadTest, EncodesWithTheCamerasRestartIntervalAndRelearnsIt) {
    Open(FullCamera({Mjpg()}));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    // The round without an interval comes between the two others, so a 25 remembered from the
    // first stream would show up in the second.
    for (const std::optional<uint16_t> interval : {std::optional<uint16_t>(25), {}, {80}}) {
        Start(Mjpg());
        // Makes room for the encoder, as much as an RGB24 frame needs; the resize below then cuts
        // the buffer to the length that was written.
        Frame jpeg = WithLength(Frame{Mjpg()}, FrameLength(Rgb24()));
        const ConvertOptions options{interval ? ConvertOptions::kRestartMarkers : ConvertOptions::kNoRestartMarkers,
                                     interval.value_or(0)};
        jpeg.bytes.resize(YUY2ToMJPG(Scene(640, 480).Yuy2(0), {640, 480}, jpeg.bytes, options).value());
        EXPECT_EQ(FindJpegRestartInterval(Process(jpeg).bytes).interval, interval);
        Stop();
    }
}

// The level of this class is 18 frames a second.
TEST_F(FrameRoadTest, SwitchesTheDenoiserByTheMeasuredRate) {
    Open(CameraOf(JV_DRAVION_CLASS, SUB_TNRSetD, {Yuy2(320, 240)}));
    Start(Yuy2(320, 240));
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    const auto isOnAt = [this](uint32_t rate) {
        Frame frame = SceneFrame();
        // The rate is changed on the frames sent, while the stream keeps the type it was started
        // with. The 25 frames give the measurement time to move to the new rate.
        frame.type.rate = rate;
        for (int i = 0; i < 25; ++i) {
            Process(frame);
        }
        return Get(kDenoise) != 0;
    };
    EXPECT_THAT((std::vector{isOnAt(30), isOnAt(15), isOnAt(30)}), ElementsAre(false, true, false));
}

TEST_F(FrameRoadTest, NoFaceIsLookedForUnderPrivacy) {
    Open(NamedCamera("tracking").WithProfile(GENERAL_SUBSCRIBER, SUB_Resize));
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    Start();
    Process(SceneFrame());
    // Trace lines accumulate, so this has to be checked before privacy goes off. The second half
    // shows that the same lines do appear once a face is looked for.
    EXPECT_FALSE(trace.Has("New Sample reached") || trace.Has("ThreadFaceDetectProc"));
    ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    Process(SceneFrame());
    EXPECT_TRUE(trace.Has("New Sample reached") && trace.Has("ThreadFaceDetectProc"));
}

}  // namespace
}  // namespace cvdmft::test
