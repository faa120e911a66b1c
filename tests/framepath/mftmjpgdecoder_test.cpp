/*
 * Runs MftMjpgDecoder against simulated decoders that can be told to fail, pause or raise events.
 * Create ends the former host and sets up a new one, Feed passes in a JPEG frame marked by its
 * time, and the callback notes the times that come out. Many tests settle the decoders before they
 * compare, because frames and events are handled on other threads. Finish shuts the host down and
 * checks that no decoder or sample is left alive.
 */
#include "framepath/mftmjpgdecoder.h"

#include <future>

#include "framepath/direct3d_support.h"
#include "host/decoder_stand_ins.h"
#include "host/direct3d_stand_ins.h"
#include "host/system_calls.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr VideoType kInput = Mjpg(64, 48);
constexpr VideoType kOutput = Yuy2(64, 48);
constexpr DecoderKind kKinds[] = {DecoderKind::Synchronous, DecoderKind::Asynchronous};

class DecoderHostTest : public UnitTest {
protected:
    // The host has to go before the device manager that hosts share.
    void TearDown() override {
        Finish();
        ReleaseSharedDeviceManager();
    }

    // Ends the host before, and gives the new one's result.
    HRESULT Create(const DecoderOptions& options = {}, const VideoType& input = kInput) {
        Finish();
        SetDecoders(options);
        host = MakeCom<MftMjpgDecoder>(MFASYNC_CALLBACK_QUEUE_MULTITHREADED, PIN_CATEGORY_PREVIEW);
        const HRESULT hr =
            host->Init(MakeMediaType(input).Get(), MakeMediaType(kOutput).Get(), [this](ComPtr<IMFSample> sample) {
                // A named stop inside the callback, at which a test can hold a delivery.
                g_systemCalls.Enter("Deliver");
                delivered.Add(*ReadSample(*sample, kOutput).time);
                // The result of the callback must not count as a failure of the host, for the
                // tests go on to expect later frames.
                return DMFT_E_FRAME_DROPPED;
            });
        SettleDecoders();
        return hr;
    }

    void Finish() {
        if (host) {
            // Empties the member first, so the host's last reference is gone by the time the
            // counts below are checked. A second Finish then does nothing.
            EXPECT_EQ(std::exchange(host, {})->Shutdown(), S_OK);
            SettleDecoders();
            EXPECT_EQ(LiveDecoders(), 0);
            EXPECT_TRUE(Eventually([] { return LiveSamples() == 0; }));
            delivered.Clear();
        }
    }

    // A frame is known by its time.
    HRESULT Feed(LONGLONG time, bool readable = true) {
        Frame frame = Convert({kOutput, ByteString(FrameLength(kOutput), 128)}, FormatCode::MJPG);
        // Twenty bytes are too few for a JPEG picture, so the decoder takes the frame in but gets
        // no output from it.
        frame.bytes.resize(readable ? frame.bytes.size() : 20);
        frame.time = time;
        return host->ProcessInput(MakeSample(frame).Get());
    }

    void Send(std::initializer_list<LONGLONG> times) {
        for (const LONGLONG time : times) {
            EXPECT_EQ(Feed(time), S_OK);
            // Settling after each frame makes the order of deliveries predictable. Tests that want
            // several frames under way at once call Feed instead.
            SettleDecoders();
        }
    }

    void Raise(MediaEventType type, HRESULT status = S_OK) {
        RaiseDecoderEvent(type, status);
        SettleDecoders();
    }

    ComPtr<MftMjpgDecoder> host;
    Journal<LONGLONG> delivered;
};

// A decoder ignores a device manager that comes after its types, and a device is too costly to make for each host.
TEST_F(DecoderHostTest, SetsUpAndEndsAHardwareDecoderInOrder) {
    ASSERT_EQ(Create(), S_OK);
    EXPECT_TRUE(host->IsHardware());
    Finish();
    EXPECT_THAT(g_systemCalls.All(),
                ElementsAre("MFAllocateSerialWorkQueue", "CreateDXGIFactory1", "EnumAdapters", "GetDesc",
                            "D3D11CreateDevice 0 2048", "SetMultithreadProtected 1", "GetAdapter", "GetDesc",
                            "MFTEnum2 268435527", "ActivateObject", "SetWorkQueueEx", "RegisterThreadsEx Capture",
                            "CheckFormatSupport 107", "SET_D3D_MANAGER", "SetInputType", "GetOutputAvailableType",
                            "GetOutputAvailableType", "SetOutputType", "GetOutputStreamInfo", "BeginGetEvent",
                            "BEGIN_STREAMING", "START_OF_STREAM", "BeginGetEvent", "END_OF_STREAM", "COMMAND_FLUSH",
                            "END_STREAMING", "Shutdown", "MFUnlockWorkQueue"));
    EXPECT_TRUE(trace.Has("using DXGI adapter Simulated adapter"));
    ASSERT_EQ(Create(), S_OK);
    // The device outlives the first host: the second one uses the shared device manager.
    EXPECT_EQ(g_systemCalls.Count("D3D11CreateDevice"), 1);
}

// A host that claims the frames without a decoder swallows the stream; one that gives up early wastes the hardware.
TEST_F(DecoderHostTest, ClaimsTheFramesOnlyIfItCanDecodeThem) {
    // A decoder that cannot be set up sends the host on to another, or ends in
    // MF_E_TOPO_CODEC_NOT_FOUND if there is none. Failures once the types are agreed, such as at
    // BeginGetEvent, end Init with E_FAIL. S_OK with a software decoder alone still leaves
    // IsHardware false.
    const struct {
        const char* failing;
        DecoderOptions options;
        HRESULT result;
        bool hardware;
    } cases[] = {
        {"D3D11CreateDevice", {.software = true}, S_OK, false},
        {"EnumAdapters", {}, S_OK, true},
        {"", {.hardware = DecoderKind::None}, MF_E_TOPO_CODEC_NOT_FOUND, false},
        {"", {.hardware = DecoderKind::None, .software = true}, S_OK, false},
        {"ActivateObject", {}, S_OK, true},
        {"CheckFormatSupport", {}, S_OK, true},
        {"GetAdapter", {}, MF_E_TOPO_CODEC_NOT_FOUND, false},
        {"SET_D3D_MANAGER", {}, MF_E_TOPO_CODEC_NOT_FOUND, false},
        {"SetOutputType", {}, MF_E_TOPO_CODEC_NOT_FOUND, false},
        {"SetInputType", {.software = true}, S_OK, true},
        {"GetOutputStreamInfo", {}, E_FAIL, false},
        {"SetDirectXManager", {.providesSamples = false}, E_FAIL, false},
        {"BeginGetEvent", {}, E_FAIL, false},
        {"START_OF_STREAM", {}, E_FAIL, false},
    };
    for (const auto& [failing, options, result, hardware] : cases) {
        SCOPED_TRACE(failing);
        g_systemCalls.Fail(failing);
        EXPECT_EQ(Create(options), result);
        ASSERT_EQ(host->IsHardware(), hardware);
        if (hardware) {
            Send({1, 2});
            // Asks only for the first frame, since a decoder may keep the last one until another
            // follows.
            EXPECT_THAT(delivered.All(), testing::Contains(1));
        }
    }
    // Input that is not MJPG is refused.
    EXPECT_EQ(Create({}, kOutput), MF_E_NOT_AVAILABLE);
}

TEST_F(DecoderHostTest, FeedsTheOldestFramesAsTheDecoderHasAskedForThem) {
    // The decoder asks for nothing at first, so the three frames wait in the host.
    Create({.firstRequests = 0});
    Send({1, 2, 3});
    Raise(METransformNeedInput);
    Raise(METransformDrainComplete);
    Raise(METransformNeedInput);
    // Requests are saved up and the end of a drain does not cancel them, but frames move only when
    // a new one comes in. Frame 4 spends the two requests on 1 and 2, and frame 5 then brings out
    // 3 and 4.
    EXPECT_THAT(delivered.All(), IsEmpty());
    Send({4});
    EXPECT_THAT(delivered.All(), ElementsAre(1, 2));
    Send({5});
    EXPECT_THAT(delivered.All(), ElementsAre(1, 2, 3, 4));
}

TEST_F(DecoderHostTest, PullsFromASynchronousDecoderWhenItRefusesAFrame) {
    Create({.hardware = DecoderKind::Synchronous});
    Send({1});
    // A synchronous decoder does not announce its output. Frame 1 stays inside until frame 2 is
    // refused; the host then pulls 1 and offers 2 again, and frame 3 does the same for 2.
    EXPECT_THAT(delivered.All(), IsEmpty());
    Send({2, 3});
    EXPECT_THAT(delivered.All(), ElementsAre(1, 2));
    // One work item for each of the two refusals.
    EXPECT_EQ(g_systemCalls.Count("MFPutWorkItem"), 2);
}

// A failed host must not sit on the camera's buffers.
TEST_F(DecoderHostTest, KeepsItsFirstFailureAndLetsGoOfWaitingFrames) {
    Create({.firstRequests = 0});
    Send({1});
    Raise(MENonFatalError);
    EXPECT_TRUE(host->IsHardware());
    Raise(MEError, E_FAIL);
    Raise(MEError, E_ABORT);
    EXPECT_FALSE(host->IsHardware());
    // E_FAIL came first, so the later E_ABORT does not replace it. Neither frame 1, which was
    // waiting, nor the refused frame 2 may still be held.
    EXPECT_EQ(Feed(2), E_FAIL);
    EXPECT_EQ(LiveSamples(), 0);
}

// The second refusal of the type makes the host take the decoder's own, with a new allocator.
TEST_F(DecoderHostTest, RenegotiatesAfterAStreamChangeAndLosesNoFrame) {
    // Without samples from the decoder the host needs an allocator of its own, and each new one
    // shows as a SetDirectXManager call: one from the setup, another in the second round.
    Create({.providesSamples = false});
    for (const int refusals : {0, 1}) {
        g_systemCalls.Fail("ProcessOutput", MF_E_TRANSFORM_STREAM_CHANGE);
        g_systemCalls.Fail("SetOutputType", MF_E_INVALIDMEDIATYPE, refusals);
        // The round's number doubles as the time of its frame.
        Send({refusals});
        EXPECT_EQ(g_systemCalls.Count("SetDirectXManager"), 1 + refusals);
    }
    EXPECT_THAT(delivered.All(), ElementsAre(0, 1));
}

// A decoder that changes its stream at the first frame would otherwise never get to decode one.
TEST_F(DecoderHostTest, WaitsForAFrameThatIsAnnouncedAnewAfterAStreamChange) {
    Create({.changesStream = true});
    Send({1, 2});
    EXPECT_THAT(delivered.All(), ElementsAre(1, 2));
}

// Counting the frames inside would make each swallowed one cost a good one after the next flush.
TEST_F(DecoderHostTest, DiscardsOnlyTheFramesFromBefore) {
    Create();
    // This frame goes in and never comes out. A host that counted would find three frames inside
    // at the flush and, after 2 and 3, throw away 4 as well.
    Feed(1, false);
    SettleDecoders();
    g_systemCalls.Hold("ProcessOutput");
    Feed(2);
    Feed(3);
    ASSERT_TRUE(g_systemCalls.WaitFor("ProcessOutput", 2));
    // Frames 2 and 3 are inside the decoder at this moment, and their output appears only after
    // Resume.
    host->DiscardFrames();
    g_systemCalls.Resume();
    SettleDecoders();
    Send({4, 5});
    EXPECT_THAT(delivered.All(), ElementsAre(4, 5));
}

// The pin is destroyed as soon as Shutdown returns.
TEST_F(DecoderHostTest, ShutdownWaitsForARunningCallback) {
    for (const DecoderKind kind : kKinds) {
        Create({.hardware = kind});
        // Forgets the calls of the round before, which would otherwise satisfy the waits below at
        // once.
        g_systemCalls.Reset();
        g_systemCalls.Hold("Deliver");
        Feed(1);
        // The synchronous decoder gives up frame 1 only when a second one arrives.
        Feed(2);
        ASSERT_TRUE(g_systemCalls.WaitFor("Deliver"));
        // Shutdown blocks, so it runs on its own thread. The list is copied right after it returns
        // and shows what had been delivered by then.
        auto deliveredAtReturn = std::async(std::launch::async, [this] {
            host->Shutdown();
            return delivered.All();
        });
        // Makes sure that Shutdown has got as far as the decoder, so the 50 ms measure its waiting
        // for the callback and not the start of the thread.
        ASSERT_TRUE(g_systemCalls.WaitFor("Shutdown"));
        EXPECT_EQ(deliveredAtReturn.wait_for(50ms), std::future_status::timeout);
        g_systemCalls.Resume();
        EXPECT_THAT(deliveredAtReturn.get(), ElementsAre(1));
        // The host stays in place, so the next Create or TearDown shuts it down a second time,
        // which must give S_OK again.
        EXPECT_EQ(Feed(3), MF_E_SHUTDOWN);
    }
}

// A decoder that is never shut down holds itself and the callback, and with it the DLL.
TEST_F(DecoderHostTest, ShutsDownADecoderThatRefusesToEndItsStream) {
    Create();
    g_systemCalls.Fail("END_OF_STREAM");
    EXPECT_EQ(host->Flush(), E_FAIL);
    // After the refused message the flush goes no further, and the decoder is shut down at once
    // rather than when the host ends.
    EXPECT_EQ(g_systemCalls.Count("COMMAND_FLUSH"), 0);
    EXPECT_EQ(g_systemCalls.Count("Shutdown"), 1);
}

}  // namespace
}  // namespace cvdmft::test
