// The DLL under many threads at once and for a long time. Each test takes a few seconds, unless CVDMFT_STRESS_LONG
// is set as tools/stress does. CVDMFT_STRESS_SEED chooses the dice; how the threads meet is left to chance.
#include <cstdlib>
#include <iostream>
#include <set>

#include "host/decoder_stand_ins.h"
#include "host/face_stand_ins.h"
#include "support/footprint.h"
#include "support/stress_rig.h"
#include "util/buffer_lock.h"

namespace cvdmft::test {
namespace {

constexpr DWORD kStreams[] = {0, 1};
constexpr DWORD kWaitDivisor = 20;

int Amount(int inShortForm, int inLongForm) {
    return std::getenv("CVDMFT_STRESS_LONG") ? inLongForm : inShortForm;
}

uint32_t Seed() {
    const char* text = std::getenv("CVDMFT_STRESS_SEED");
    return text ? std::strtoul(text, nullptr, 10) : 1;
}

// Between them the three have every processor, every worker thread and both roads.
CameraModel BusyCamera(std::string_view name) {
    CameraModel model = NamedCamera(name == "decoding" ? "blur-mjpeg" : name == "blurring" ? "blur" : "plain");
    if (name == "decoding") {
        model.WithProfile(KESTRA_JAPAN_CLASS, SUB_TNR40 | SUB_AutoFlicker).WithTypes({Mjpg(320, 240), Mjpg(424, 240)});
    } else if (name == "blurring") {
        model.WithProfile(GENERAL_SUBSCRIBER, SUB_Resize).WithTypes({Yuy2(320, 240), Yuy2(640, 360)});
    } else {
        model.WithProfile(KESTRA_JAPAN_CLASS, SUB_TNR10 | SUB_AutoFlicker).ListedIn("face_tracking");
        model.WithTypes({Yuy2(320, 240), Mjpg(424, 240), Nv12(320, 180)});
    }
    return model.OnPcListedIn("ecp").WithStream(PINNAME_VIDEO_PREVIEW, model.streams.at(0).types);
}

// Every byte that an application can reach, less the zeros at the end.
size_t DigestOf(IMFSample& sample) {
    std::string bytes;
    ComPtr<IMFMediaBuffer> buffer;
    for (DWORD index = 0; SUCCEEDED(sample.GetBufferByIndex(index, buffer.Put())); ++index) {
        const BufferLock lock(buffer.Get());
        bytes.append(reinterpret_cast<const char*>(lock.Room().data()), lock.Room().size());
    }
    bytes.erase(bytes.find_last_not_of('\0') + 1);
    return std::hash<std::string>{}(bytes);
}

// Runs `leg` several times. The first half lets buffers and the system's thread pools reach their size; what the
// second may add is less than one block for each frame or one handle for each start, even in the short form. One
// event may still come at any leg and stay: the test's own threads library opens it the first time two of the
// test's threads meet on the lock that every thread's start, join and end takes, and keeps it for the process.
void ExpectFlat(const std::function<void()>& leg) {
    constexpr Footprint kWobble{.bytes = 3 << 20, .blocks = 150, .handles = 3, .threads = 3};
    const int legs = Amount(4, 10);
    std::vector<Footprint> footprints;
    while (std::ssize(footprints) < legs && !testing::Test::HasFailure()) {
        leg();
        footprints.push_back(Footprint::Now());
        std::cout << "after leg " << footprints.size() << ": " << footprints.back() << std::endl;
    }
    for (const auto measure : {&Footprint::bytes, &Footprint::blocks, &Footprint::handles, &Footprint::threads}) {
        const Footprint early = std::ranges::max(std::span(footprints).first((footprints.size() + 1) / 2), {}, measure);
        EXPECT_LE(footprints.back().*measure, early.*measure + kWobble.*measure);
    }
}

class StressTest : public SystemTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        trace.Disable();
        clock.ShortenWaits(kWaitDivisor);
        PrepareFootage(Plug(BusyCamera(GetParam())).Model());
    }

    void TearDown() override {
        SystemTest::TearDown();
        SettleDecoders();
        EXPECT_EQ(LiveDecoders(), 0);
        EXPECT_EQ(LiveRuntimeObjects(), 0);
        EXPECT_TRUE(machine.Unload());
        EXPECT_TRUE(AreHeapsIntact());
    }

    uint32_t AnySeed() { return static_cast<uint32_t>(random()); }

    static void StartBothStreams(StressRig& rig) {
        for (const DWORD stream : kStreams) {
            ASSERT_EQ(rig.server.Start(rig.server.OutputTypes(stream).at(0), stream), S_OK);
        }
    }

    // Gives how many frames came out. A decoder that has not yet asked for input would keep the first one back.
    static int Film(StressRig& rig, DWORD stream, int frames) {
        SettleDecoders();
        size_t delivered = 0;
        for (int number = 0; number < frames; ++number) {
            EXPECT_EQ(rig.Feed(stream, number), S_OK);
            delivered += rig.Collect(stream).size();
        }
        return static_cast<int>(delivered);
    }

    Repeater Application(StressRig& rig) {
        return {AnySeed(), [&rig](Random& dice) { rig.MakeAnyRequest(dice); }};
    }

    // Mostly leaves the picture live, or the processors would have little to do.
    Repeater ShyUser(StressRig& rig) {
        return {AnySeed(), [this, &rig](Random& dice) {
                    if (dice() % 8 == 0) {
                        camera().SetShutterClosed(dice() % 8 == 0);
                        SetValue(rig.server.Controls(), kPrivacy, dice() % 8 == 0);
                    }
                }};
    }

    // A driver that delivers frames whatever state the stream is in. `inspect` is given each that comes out.
    Repeater Driver(
        StressRig& rig, DWORD stream, std::function<void(IMFSample&)> inspect = [](IMFSample&) {}) {
        return {AnySeed(), [&rig, stream, inspect](Random& dice) {
                    EXPECT_THAT(rig.Feed(stream, Between(dice, 1, 3)), testing::AnyOf(S_OK, S_FALSE, MF_E_SHUTDOWN));
                    for (const ComPtr<IMFSample>& sample : rig.Collect(stream)) {
                        inspect(*sample);
                    }
                }};
    }

    // For the streams that start from now on.
    void ChooseAnyDecoder() {
        constexpr DecoderKind kKinds[] = {DecoderKind::Asynchronous, DecoderKind::Synchronous, DecoderKind::None};
        SetDecoders({.hardware = AnyOf(random, kKinds), .providesSamples = random() % 2 == 0});
    }

    void ShutDownAtAnyMoment() {
        StressRig rig(machine, camera());
        clock.ShortenWaits(kWaitDivisor);
        ChooseAnyDecoder();
        ASSERT_EQ(rig.server.Initialize(), S_OK);
        StartBothStreams(rig);
        rig.SwitchEverythingOn();
        {
            const auto change = [&rig](Random& dice) { rig.MakeAnyChange(dice, dice() % 8 == 0 ? 0 : 1); };
            const Repeater others[] = {
                Driver(rig, 0), Driver(rig, 1), Application(rig), ShyUser(rig), {AnySeed(), change}};
            Sleep(Between(random, 0, 100));
            EXPECT_EQ(rig.server.Shutdown(), S_OK);
            camera().ClearRecord();
        }
        SettleDecoders();
        EXPECT_THAT(camera().Requests(), testing::IsEmpty());
        rig.ClearRecords();
    }

    // As a camera sends now and then: a JPEG cut short, for which the last frame is repeated.
    void SendACutJpeg() {
        Camera yuv(NamedCamera("yuv"));
        FrameServer server(machine, yuv);
        ASSERT_EQ(server.Initialize(), S_OK);
        ASSERT_EQ(server.Start(Yuy2()), S_OK);
        const VideoType type = server.InputType(0);
        Frame jpeg = ColourFrame(Scene(type.size.width, type.size.height), 0, type);
        EXPECT_TRUE(server.Send(jpeg));
        jpeg.bytes.resize(jpeg.bytes.size() / 2);
        EXPECT_TRUE(server.Send(jpeg));
    }

    // Brings the transform into one known state, in which its footprints can be compared.
    void Rest(StressRig& rig) {
        SetDecoders({});
        camera().SetShutterClosed(false);
        ASSERT_EQ(rig.server.Stop(1), S_OK);
        StartBothStreams(rig);
        rig.SwitchEverythingOn();
        for (const DWORD stream : kStreams) {
            Film(rig, stream, 3);
        }
        rig.ClearRecords();
    }

    Random random{Seed()};
};

// Catches what grows with each frame or request, state that two streams or two transforms share unguarded, and a
// request that costs a frame. Privacy stays off: a change of it drops the frames that are on their way.
TEST_P(StressTest, TwoColourStreamsAndAnIrCameraOutlastAnyRequests) {
    const int framesPerStream = Amount(40, 3334);
    StressRig colour(machine, camera());
    ASSERT_EQ(colour.server.Initialize(), S_OK);
    StartBothStreams(colour);
    colour.SwitchEverythingOn();

    Camera irCamera(NamedCamera("ir").WithTypes({Yuy2(340, 374)}));
    PrepareFootage(irCamera.Model());
    StressRig infrared(machine, irCamera);
    ASSERT_EQ(infrared.server.Initialize(), S_OK);
    ASSERT_EQ(infrared.StartAnyType(random, 0), S_OK);

    ExpectFlat([&] {
        {
            const Repeater others[] = {Application(colour), Application(colour), Application(infrared)};
            auto preview = std::async(std::launch::async, Film, std::ref(colour), 1, framesPerStream);
            auto faceLogin = std::async(std::launch::async, Film, std::ref(infrared), 0, framesPerStream);
            EXPECT_GE(Film(colour, 0, framesPerStream), framesPerStream);
            EXPECT_GE(preview.get(), framesPerStream);
            EXPECT_EQ(faceLogin.get(), framesPerStream);
        }
        infrared.ClearRecords();
        colour.ClearRecords();
    });
    EXPECT_GT(FaceSearches(), 0);
}

// Catches a thread, decoder, work queue or buffer that a start leaves behind, a deadlock between a change and a
// frame, and a stream that stays dark after a change.
TEST_P(StressTest, StreamsStartChangeFlushAndStopAmongFrames) {
    StressRig rig(machine, camera());
    ASSERT_EQ(rig.server.Initialize(), S_OK);
    std::atomic<int> delivered = 0;
    const auto startAndSeeAFrame = [&] {
        ChooseAnyDecoder();
        ASSERT_EQ(rig.StartAnyType(random, 0), S_OK);
        ASSERT_TRUE(Eventually([&, before = delivered.load()] { return delivered > before; }));
    };
    ExpectFlat([&] {
        {
            const Repeater others[] = {Driver(rig, 0, [&](IMFSample&) { ++delivered; }), Driver(rig, 1),
                                       Application(rig), ShyUser(rig)};
            for (int cycle = 0; cycle < Amount(3, 100) && !HasFailure(); ++cycle) {
                startAndSeeAFrame();
                rig.MakeAnyChange(random, 1);
                startAndSeeAFrame();
                EXPECT_EQ(rig.server.Transform().FlushOutputStream(0, 0), S_OK);
                EXPECT_EQ(rig.server.Stop(0), S_OK);
            }
        }
        Rest(rig);
    });
}

// Catches a worker thread or a decoder's callback that is still at work when Shutdown returns, and what a transform
// leaves behind. The trace is on for half of it, since it reads state too.
TEST_P(StressTest, ShutdownMayComeAtAnyMoment) {
    ExpectFlat([&] {
        for (int round = 0; round < Amount(2, 50); ++round) {
            round % 2 == 0 ? trace.Enable() : trace.Disable();
            ShutDownAtAnyMoment();
            trace.Clear();
        }
    });
}

// Catches a DLL that pins itself, code of it that runs after it is gone, and what each load takes for good: memory, a
// handle or a TLS slot (docs/architecture.md lists what makes the runtime keep them; a JPEG that cannot be decoded
// is the usual way to an exception). What may appear is an event or two that the test's own runtime makes when one
// of its locks is first contended. The heaps come back to the byte; the bounds leave room for a container that grows
// once. Two serial work queues that each load left behind, four blocks and over 500 bytes, break both within three
// loads.
TEST_P(StressTest, TheDllUnloadsRightAfterShutdown) {
    constexpr Footprint kOnce{.bytes = 1 << 10, .blocks = 8};
    constexpr Footprint kEachLoad{.bytes = 16};
    constexpr int64_t kHandlesOfTheTest = 2;
    const int loads = Amount(3, 100);
    const auto reload = [&](int times) {
        for (; times > 0; --times) {
            ShutDownAtAnyMoment();
            SendACutJpeg();
            EXPECT_TRUE(machine.Unload());
            machine.Dll();
        }
        return Footprint::Now();
    };
    reload(1);
    const uint32_t freeTlsSlot = LowestFreeTlsSlot();
    const Handles handlesBefore = OpenHandles();
    const Footprint before = Footprint::Now();  // After the list of handles, which is on the heap too.
    const Footprint after = reload(loads);
    const std::vector<std::wstring> opened = HandlesOpenedSince(handlesBefore);
    std::cout << "before: " << before << "\nafter " << loads << " loads: " << after << std::endl;
    EXPECT_LT(after.bytes - before.bytes, kOnce.bytes + loads * kEachLoad.bytes);
    EXPECT_LT(after.blocks - before.blocks, kOnce.blocks + loads * kEachLoad.blocks);
    EXPECT_LE(std::ssize(opened), kHandlesOfTheTest) << testing::PrintToString(opened);
    EXPECT_EQ(LowestFreeTlsSlot(), freeTlsSlot);
}

// Catches a result that is used although the request failed, and a failure that the transform does not get over.
TEST_P(StressTest, AnyRequestToTheCameraMayFail) {
    const auto live = [&] {
        StressRig rig(machine, camera());
        if (FAILED(rig.server.Initialize())) {
            return;
        }
        Random sameEachTime;
        StartBothStreams(rig);
        rig.SwitchEverythingOn();
        for (int request = 0; request < 40; ++request) {
            rig.MakeAnyRequest(sameEachTime);
        }
        Film(rig, 0, 2);
        EXPECT_EQ(rig.server.Stop(1), S_OK);
        EXPECT_EQ(rig.server.Stop(0), S_OK);

        camera().Mend();
        EXPECT_EQ(rig.StartAnyType(sameEachTime, 0), S_OK);
        EXPECT_GT(Film(rig, 0, 2), 0);
    };
    clock.ShortenWaits(1);
    trace.Enable();
    live();
    const int requests = static_cast<int>(camera().Requests().size());
    const int stride = Amount(requests / 4, 1);
    for (int failing = Between(random, 0, stride - 1); failing < requests && !HasFailure(); failing += stride) {
        // That one alone, and then all from there on, as when the cable is pulled.
        for (const int count : {1, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << count << " from request " << failing);
            trace.Clear();
            Plug(camera().Model()).Fail([](const Request&) { return true; }, E_FAIL, {failing, count});
            live();
        }
    }
    std::cout << requests << " requests\n";
}

// Catches any moment in which a live frame gets past the user's privacy: a new transform, a start, a new type, a
// flush, the shutter, another control, or a camera that fails.
TEST_P(StressTest, WithPrivacyOnNoFrameDependsOnTheInput) {
    std::set<size_t> pictures;
    {
        StressRig rig(machine, camera());
        ASSERT_EQ(rig.server.Initialize(), S_OK);
        ASSERT_EQ(SetValue(rig.server.Controls(), kPrivacy, 1), S_OK);
        for (const DecoderKind kind : {DecoderKind::Asynchronous, DecoderKind::None}) {
            SetDecoders({.hardware = kind});
            for (const VideoType& type : rig.server.OutputTypes()) {
                ASSERT_EQ(rig.server.Stop(), S_OK);
                ASSERT_EQ(rig.server.Start(type), S_OK);
                SettleDecoders();
                rig.Feed(0, 0);  // A shot that the drivers never send.
                pictures.insert(DigestOf(*rig.Collect(0).at(0)));
            }
        }
    }
    std::atomic<int> frames = 0;
    const auto inspect = [&](IMFSample& sample) {
        ++frames;
        EXPECT_TRUE(pictures.contains(DigestOf(sample)));
    };
    for (int life = 0; life < Amount(2, 100) && !HasFailure(); ++life) {
        StoreDword(L"DebugECP", life % 2);
        StressRig rig(machine, camera());
        ASSERT_EQ(rig.server.Initialize(), S_OK);
        // Else no frame would enter before the first start is over.
        ASSERT_EQ(rig.server.Transform().ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0), S_OK);
        camera().Fail([dice = Random(AnySeed())](const Request&) mutable { return dice() % 16 == 0; });
        const Repeater others[] = {Driver(rig, 0, inspect), Driver(rig, 1, inspect), Application(rig)};
        ASSERT_EQ(rig.StartAnyType(random, 0), S_OK);
        for (int change = 0; change < 12; ++change) {
            ChooseAnyDecoder();
            camera().SetShutterClosed(random() % 2 == 0);
            rig.MakeAnyChange(random, AnyOf(random, kStreams));
            ASSERT_EQ(rig.StartAnyType(random, AnyOf(random, kStreams)), S_OK);
            ASSERT_TRUE(Eventually([&, before = frames.load()] { return frames > before + 2; }));
        }
        camera().Mend();
        rig.ClearRecords();
    }
    std::cout << frames << " frames\n";
}

INSTANTIATE_TEST_SUITE_P(, StressTest, testing::Values("decoding", "blurring", "converting"),
                         [](const auto& camera) { return camera.param; });

}  // namespace
}  // namespace cvdmft::test
