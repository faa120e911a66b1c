// MJPG frames that pass through the system's decoder.
#include <future>
#include <numeric>

#include "host/decoder_stand_ins.h"
#include "host/direct3d_stand_ins.h"
#include "host/system_calls.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Rows of this width are padded by the platform's own two-dimensional buffers too.
constexpr VideoType kCameraType = Mjpg(424, 240);
constexpr VideoType kClientType = Yuy2(424, 240);
constexpr VideoType kOtherType = Yuy2(320, 240);

class DecoderRoadTest : public SystemTest {
protected:
    void TearDown() override {
        g_systemCalls.Resume();
        SystemTest::TearDown();
        EXPECT_TRUE(Eventually([] { return LiveDecoders() == 0; }));
        EXPECT_EQ(g_systemCalls.Count("MFUnlockWorkQueue"), g_systemCalls.Count("MFAllocateSerialWorkQueue"));
    }

    void Begin(const DecoderOptions& options, const VideoType& type = kClientType) {
        SetDecoders(options);
        Open(NamedCamera("blur-mjpeg").WithTypes({kCameraType, Mjpg(320, 240)}));
        Start(type);
        SettleDecoders();
    }

    // A frame is known by its time.
    Frame Numbered(int number) {
        Frame frame = SceneFrame(number);
        frame.time = number;
        return frame;
    }

    // Sends a frame and gives the numbers of all that have come out since the last call.
    std::vector<LONGLONG> SendAndList(std::initializer_list<int> numbers) {
        std::vector<LONGLONG> delivered;
        for (const int number : numbers) {
            if (const auto output = Send(Numbered(number))) {
                delivered.push_back(*output->time);
            }
            while (const auto more = server().Take()) {
                more->sample->GetSampleTime(&delivered.emplace_back());
            }
        }
        return delivered;
    }

    // A synchronous decoder gives a frame up only for the next, so the frame is sent twice.
    Frame Through(const Frame& frame) {
        Send(frame);
        return Process(frame);
    }

    // Leaves the first frame stuck in the decoder's ProcessOutput and the rest waiting.
    void Jam(int frames) {
        const int pulls = g_systemCalls.Count("ProcessOutput");
        g_systemCalls.Hold("ProcessOutput");
        for (int number = 1; number <= frames; ++number) {
            ASSERT_EQ(server().Feed(MakeSample(Numbered(number))), S_OK);
        }
        ASSERT_TRUE(g_systemCalls.WaitFor("ProcessOutput", pulls + 1));
    }

    // Runs an action that ends the decoder, which it can do only once the jam is over.
    void EndJamDuring(const std::function<void()>& action) {
        const int shutdowns = g_systemCalls.Count("Shutdown");
        auto done = std::async(std::launch::async, action);
        EXPECT_TRUE(g_systemCalls.WaitFor("Shutdown", shutdowns + 1));
        g_systemCalls.Resume();
        done.get();
    }
};

struct NamedDecoder {
    const char* name;
    DecoderOptions options;
};

class EveryDecoderTest : public DecoderRoadTest, public testing::WithParamInterface<NamedDecoder> {
protected:
    void SetUp() override { Begin(GetParam().options); }

    bool IsSynchronous() const { return GetParam().options.hardware == DecoderKind::Synchronous; }
};

// Catches rows that are read or written at the wrong pitch, untouched, converted and processed, and a type whose
// first frame is not marked.
TEST_P(EveryDecoderTest, DeliversThePictureInEveryType) {
    for (const VideoType& type : server().OutputTypes()) {
        SCOPED_TRACE(ToText(type));
        Start(type);
        Frame input = Numbered(7);
        input.duration = 333'333;
        const Frame expected = Convert(input, FormatCode::YUY2);
        const std::optional<Frame> early = Send(input);
        const Frame output = Process(input);
        EXPECT_TRUE(early ? early->discontinuity && !output.discontinuity : output.discontinuity);
        EXPECT_EQ(output.time, 7);
        EXPECT_EQ(output.duration, input.duration);
        EXPECT_TRUE(output.hasMetadata);
        EXPECT_LT(LumaDifference(output, expected), type.format == FormatCode::YUY2 ? 1e-9 : 1.5);

        Frame mirrored = expected;
        const auto rowLength = static_cast<size_t>(type.size.width) * 2;
        for (size_t at = 0; at < mirrored.bytes.size(); at += 2) {
            mirrored.bytes[at] = expected.bytes[at - at % rowLength + rowLength - 2 - at % rowLength];
        }
        ASSERT_EQ(Set(kVideoMode, KS_VideoControlFlag_FlipHorizontal), S_OK);
        const Frame turned = Through(input);
        EXPECT_LT(LumaDifference(turned, mirrored), 1.5);
        EXPECT_FALSE(turned.discontinuity);
        ASSERT_EQ(Set(kVideoMode, 0), S_OK);
    }
    EXPECT_TRUE(trace.Has("<MJPG> InsertSample"));
    EXPECT_FALSE(trace.Has("COutPin::AddSampleInternal pSample"));
}

// A decoder may swallow a bad frame or fail on it. Its failure is final, and must not be the stream's.
TEST_P(EveryDecoderTest, TheFrameAfterAMalformedOneIsDelivered) {
    const ByteString good = SceneFrame().bytes;
    ByteString noise(kClientType.size.Rgb24Length());
    std::iota(noise.begin(), noise.end(), uint8_t{0});
    const ByteString otherSize = ColourFrame(Scene(320, 240), 0, Mjpg(320, 240)).bytes;

    DecoderOptions options = GetParam().options;
    for (const HRESULT verdict : {MF_E_TRANSFORM_NEED_MORE_INPUT, MF_E_INVALID_STREAM_DATA}) {
        options.badFrameResult = verdict;
        for (const ByteString& bad : {ByteString(), ByteString(good.begin(), good.begin() + 900), noise, otherSize}) {
            Begin(options);
            EXPECT_FALSE(Send({kCameraType, bad}));
            const Frame next = Numbered(3);
            EXPECT_EQ(LumaDifference(Through(next), next), 0) << std::hex << verdict << ", " << bad.size();
        }
    }
}

TEST_P(EveryDecoderTest, NoFrameFromBeforeAFlushOrAStopComesOutAfterIt) {
    const std::function<void()> breaks[] = {
        [this] { EXPECT_EQ(transform().ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0), S_OK); },
        [this] { EXPECT_EQ(transform().FlushOutputStream(0, 0), S_OK); },
    };
    for (const auto& flush : breaks) {
        Begin(GetParam().options);
        Jam(3);
        flush();
        g_systemCalls.Resume();
        EXPECT_EQ(SendAndList({10, 11, 12}),
                  IsSynchronous() ? std::vector<LONGLONG>({10, 11}) : std::vector<LONGLONG>({10, 11, 12}));
    }
    Stop();
    Start(kClientType);
    EXPECT_EQ(SendAndList({20, 21}).at(0), 20);
}

TEST_P(EveryDecoderTest, NoFrameOfTheOldTypeComesOutAfterAChange) {
    Jam(3);
    EndJamDuring([this] { Start(kOtherType); });
    EXPECT_TRUE(Eventually([] { return LiveDecoders() == 1 && LiveSamples() == 0; }));

    std::optional<Frame> first = Send(Numbered(10));
    first = first ? first : Send(Numbered(11));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->time, 10);
    EXPECT_TRUE(first->discontinuity);
    EXPECT_EQ(LumaDifference(*first, Numbered(10)), 0);
}

// A decoder that hangs must not collect all the camera's buffers, nor keep any beyond Shutdown.
TEST_P(EveryDecoderTest, HoldsFewFramesWhileStuckAndNoneAfterShutdown) {
    Jam(40);
    EXPECT_EQ(LiveSamples(), 5);
    EndJamDuring([this] { EXPECT_EQ(server().Shutdown(), S_OK); });
    EXPECT_TRUE(Eventually([] { return LiveSamples() == 0; }));
    EXPECT_FALSE(server().Take());
}

// Catches a Shutdown that frees the pin under the frame, or waits for the frame while it holds the pin's lock.
TEST_P(EveryDecoderTest, ShutdownMeetsAFrameOnItsWayIntoThePin) {
    trace.Listen([](const std::string& line) {
        if (line.find("<MJPG> AddSampleCB") != line.npos) {
            g_systemCalls.Enter("AddSampleCB");
        }
    });
    g_systemCalls.Hold("AddSampleCB");
    server().Feed(MakeSample(Numbered(1)));
    server().Feed(MakeSample(Numbered(2)));
    ASSERT_TRUE(g_systemCalls.WaitFor("AddSampleCB"));
    EndJamDuring([this] { Close(); });
    EXPECT_FALSE(trace.Has("<MJPG> InsertSample"));
}

// Catches privacy that is decided only as a frame enters the decoder.
TEST_P(EveryDecoderTest, PrivacyCoversTheFramesInsideTheDecoder) {
    Jam(3);
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    g_systemCalls.Resume();
    const Frame first = Process(Numbered(50));
    EXPECT_EQ(first.time, 1);
    EXPECT_GT(LumaDifference(first, Numbered(1)), 20);
    for (int number = 51; number < 55; ++number) {
        EXPECT_TRUE(Process(Numbered(number)).bytes == first.bytes);
    }
}

// Catches privacy that is decided only as a frame leaves the decoder.
TEST_P(EveryDecoderTest, WhatTheCameraSawUnderPrivacyIsNotShownAfterIt) {
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    Jam(3);
    ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    g_systemCalls.Resume();
    SettleDecoders();
    server().Settle();
    EXPECT_GT(LumaDifference(ReadSample(*server().Take().value().sample, kClientType), Numbered(1)), 20);

    EXPECT_THAT(SendAndList({10, 11}), testing::Each(testing::Ge(10)));
    EXPECT_EQ(LumaDifference(Through(Numbered(12)), Numbered(12)), 0);
}

TEST_P(EveryDecoderTest, SurvivesFlushesStopsAndTypeChangesWhileFramesPourIn) {
    const Frame frames[] = {SceneFrame(), ColourFrame(Scene(320, 240), 0, Mjpg(320, 240))};
    trace.Disable();
    std::jthread feeder([&](std::stop_token stop) {
        for (int count = 0; !stop.stop_requested(); ++count) {
            server().Feed(MakeSample(frames[count % 2]));
            server().Take();
        }
    });
    for (int round = 0; round < 30; ++round) {
        const int pulls = g_systemCalls.Count("ProcessOutput");
        Start(round % 2 == 0 ? kOtherType : kClientType);
        ASSERT_TRUE(g_systemCalls.WaitFor("ProcessOutput", pulls + 2));
        EXPECT_EQ(transform().FlushOutputStream(0, 0), S_OK);
        if (round % 3 == 0) {
            Stop();
        }
    }
    EXPECT_EQ(server().Shutdown(), S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    , EveryDecoderTest,
    testing::Values(NamedDecoder{"async", {}}, NamedDecoder{"sync", {.hardware = DecoderKind::Synchronous}},
                    NamedDecoder{"async_allocator", {.providesSamples = false}},
                    NamedDecoder{"sync_allocator", {.hardware = DecoderKind::Synchronous, .providesSamples = false}}),
    [](const auto& decoder) { return decoder.param.name; });

// Catches a host that keeps the frames although it has nothing to decode them with.
TEST_F(DecoderRoadTest, WithoutAWorkingDecoderTheConversionTableDecodes) {
    const std::pair<const char*, DecoderOptions> cases[] = {
        {"D3D11CreateDevice", {}},
        {"", {.hardware = DecoderKind::None}},
        {"", {.hardware = DecoderKind::None, .software = true}},
        {"SetOutputType", {}},
        {"BEGIN_STREAMING", {}},
    };
    for (const auto& [failing, options] : cases) {
        g_systemCalls.Fail(failing);
        Begin(options);
        EXPECT_THAT(SendAndList({1, 2}), ElementsAre(1, 2)) << failing;
    }
    EXPECT_EQ(g_systemCalls.Count("ProcessInput"), 0);
}

// Kept in the decoder, a photo that was taken under privacy would come out, live, in place of the next.
TEST_F(DecoderRoadTest, APhotoDoesNotWaitForTheNext) {
    constexpr DWORD kPhotoStream = 1;
    SetDecoders({.hardware = DecoderKind::Synchronous});
    Open(NamedCamera("blur-mjpeg").WithTypes({kCameraType}).WithStream(PIN_CATEGORY_STILL, {kCameraType}));
    Start(kCameraType, kPhotoStream);
    const Frame photo = SceneFrame(0, kPhotoStream);
    EXPECT_LT(LumaDifference(Process(photo, kPhotoStream), photo), 1.5);
}

TEST_F(DecoderRoadTest, AFailedDecoderIsReplacedAtTheNextType) {
    Begin({});
    g_systemCalls.Fail("ProcessInput");
    EXPECT_THAT(SendAndList({1, 2}), ElementsAre(2));
    Start(kOtherType);
    EXPECT_THAT(SendAndList({3}), ElementsAre(3));
    EXPECT_EQ(g_systemCalls.Count("ProcessOutput"), 1);
    RaiseDecoderEvent(MEError, DXGI_ERROR_DEVICE_REMOVED);
    EXPECT_THAT(SendAndList({4}), ElementsAre(4));
    EXPECT_EQ(g_systemCalls.Count("ProcessOutput"), 1);
}

TEST_F(DecoderRoadTest, UsesTheFrameServersDeviceAndLetsGoOfIt) {
    Open(NamedCamera("blur-mjpeg").WithTypes({kCameraType}));
    ASSERT_EQ(
        transform().ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, reinterpret_cast<ULONG_PTR>(MakeDeviceManager().Get())),
        S_OK);
    Start(kClientType);
    EXPECT_THAT(SendAndList({1}), ElementsAre(1));
    EXPECT_EQ(g_systemCalls.Count("SET_D3D_MANAGER"), 1);
    EXPECT_EQ(g_systemCalls.Count("D3D11CreateDevice"), 0);
    Close();
    EXPECT_TRUE(Eventually([] { return GpuReferences() == 0; }));
}

// Left to the DLL's detach, the device would be released under the loader's lock.
TEST_F(DecoderRoadTest, KeepsItsOwnDeviceUntilItMayBeUnloaded) {
    Begin({});
    Close();
    EXPECT_GT(GpuReferences(), 0);
    EXPECT_TRUE(Eventually([&] { return machine.CanUnload() && GpuReferences() == 0; }));
}

// Catches an IR flag that is lost in the decoder, and a frame server that is left waiting for a dropped frame.
TEST_F(DecoderRoadTest, WithBlurOffAnIrFrameIsDroppedAndAnotherAskedFor) {
    Begin({});
    server().ClearEvents();
    EXPECT_FALSE(Send(SceneIrFrame()));
    EXPECT_EQ(server().Events(METransformNeedInput).size(), 1u);
    EXPECT_THAT(SendAndList({1}), ElementsAre(1));
}

}  // namespace
}  // namespace cvdmft::test
