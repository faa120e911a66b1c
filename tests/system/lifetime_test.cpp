// Nothing is left behind and nothing hangs, however a camera's life goes. The fixture checks the references.
#include <future>

#include "support/footprint.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;

class LifetimeTest : public SystemTest {
protected:
    // With everything switched on that the camera has, and the last frames never collected.
    void StreamAndAbandon() {
        Start(server().OutputTypes().at(0));
        for (const auto& [control, value] : {std::pair{kZoom, 200}, {kPowerLine, 3}, {kBlur, 1}}) {
            Set(control, value);
        }
        for (int number = 0; number < 6; ++number) {
            server().collectsOutput = number < 4;
            Send(SceneFrame(number));
        }
    }

    // The system and the C++ runtime open a handle or start a thread of their own now and then, so a leak is what
    // no round of the life is free of.
    void ExpectNothingLeftBy(const std::function<void()>& life) {
        std::vector<std::wstring> leaked;
        int64_t threadsLeft = 0;
        int round = 0;
        do {
            const auto before = OpenHandles();
            const int64_t threadsBefore = Footprint::Now().threads;
            life();
            leaked = HandlesOpenedSince(before);
            threadsLeft = Footprint::Now().threads - threadsBefore;
        } while ((!leaked.empty() || threadsLeft > 0) && ++round < 8);
        EXPECT_THAT(leaked, IsEmpty());
        EXPECT_LE(threadsLeft, 0) << "threads that run on without a handle";
    }
};

class EveryCameraTest : public LifetimeTest, public WithParamInterface<std::string> {};

// Catches pins that hold each other, threads that outlive the transform, and queued samples that are forgotten.
TEST_P(EveryCameraTest, LeavesNothingAfterAShutdownInMidStream) {
    Plug(GetParam());
    ExpectNothingLeftBy([this] {
        Open();
        StreamAndAbandon();
        Close();
    });

    trace.Clear();
    camera().ClearRecord();
    EXPECT_FALSE(Eventually([this] { return !trace.Lines().empty() || !camera().Requests().empty(); }, 250ms))
        << "a thread still polls";
}

// Catches calls that meet a deleted controller or pin.
TEST_P(EveryCameraTest, SurvivesAShutdownAmongOtherCalls) {
    Plug(GetParam());
    trace.Disable();
    for (int round = 0; round < 5; ++round) {
        Open();
        const VideoType type = server().OutputTypes().at(0);
        Start(type);
        const Frame frame = SceneFrame();
        std::atomic<int> calls = 0;
        const auto untilShutdown = [&](std::function<HRESULT()> call) {
            return std::async(std::launch::async, [&calls, call] {
                while (call() != MF_E_SHUTDOWN) {
                    ++calls;
                }
            });
        };
        const std::future<void> callers[] = {
            untilShutdown([&] { return server().Feed(MakeSample(frame)); }),
            untilShutdown([&] { return Set(kVideoMode, calls & 3); }),
            untilShutdown([&] { return server().Stop() == MF_E_SHUTDOWN ? MF_E_SHUTDOWN : server().Start(type); }),
        };
        Eventually([&] { return calls > 50 * round; });
        EXPECT_EQ(server().Shutdown(), S_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(, EveryCameraTest,
                         Values("plain", "ptz", "yuv", "privacy", "denoise", "flicker", "tracking", "blur",
                                "blur-mjpeg", "ir"),
                         [](const auto& camera) { return camera.param == "blur-mjpeg" ? "blur_mjpeg" : camera.param; });

// Catches a Shutdown that queues behind a change for which the frame server will never answer.
TEST_F(LifetimeTest, ShutdownWakesAWaitingStateChange) {
    Open("plain");
    server().answersStateChanges = false;
    auto start = std::async(std::launch::async, [this] { return server().Start(Yuy2()); });
    ASSERT_TRUE(server().WaitForEvents(METransformInputStreamStateChanged));
    EXPECT_EQ(server().Shutdown(), S_OK);
    EXPECT_EQ(start.get(), MF_E_SHUTDOWN);
}

// Catches a second initialisation that deletes the controller while Shutdown is waking the calls that wait on it.
TEST_F(LifetimeTest, AnInitialisationOvertakenByShutdownLeavesTheControllerAlone) {
    Open("plain");
    server().answersStateChanges = false;
    auto start = std::async(std::launch::async, [this] { return server().Start(Yuy2()); });
    ASSERT_TRUE(server().WaitForEvents(METransformInputStreamStateChanged));
    trace.Clear();
    camera().ClearRecord();
    // The waiting state change holds the transform's lock, so the initialisation gets in and queues for it.
    auto again = std::async(std::launch::async,
                            [this] { return transform().InitializeTransform(&server().DeviceAttributes()); });
    ASSERT_TRUE(trace.WaitFor("[->CCvDMFT::InitializeTransform]"));

    EXPECT_EQ(server().Shutdown(), S_OK);
    EXPECT_EQ(start.get(), MF_E_SHUTDOWN);
    EXPECT_EQ(again.get(), MF_E_SHUTDOWN);
    EXPECT_EQ(camera().Requests().size(), 0u) << "the initialisation went on to the camera";
}

// Catches a transform that relies on Shutdown to stop its threads and break its links.
TEST_F(LifetimeTest, TheLastReleaseCleansUpWithoutShutdown) {
    for (const char* name : {"privacy", "blur", "ir"}) {
        SCOPED_TRACE(name);
        Open(name);
        ExpectNothingLeftBy([this] {
            const auto forgotten = machine.CreateTransform();
            EXPECT_EQ(forgotten->InitializeTransform(&server().DeviceAttributes()), S_OK);
        });
    }
}

// Catches a reference that the attribute dump eats, and a pin that outlives its transform unsafely.
TEST_F(LifetimeTest, StreamAttributesMayBeKeptBeyondTheTransform) {
    Open("plain");
    Start();
    ComPtr<IMFAttributes> input, output;
    for (int time = 0; time < 5; ++time) {
        ASSERT_EQ(transform().GetInputStreamAttributes(0, input.Put()), S_OK);
        ASSERT_EQ(transform().GetOutputStreamAttributes(0, output.Put()), S_OK);
    }
    EXPECT_EQ(GetValue(*Query<IKsControl>(output.Get()), kSaturation).value, 64);
    Close();

    EXPECT_FALSE(machine.CanUnload());
    for (const auto& pin : {input, output}) {
        GUID category{};
        EXPECT_EQ(pin->GetGUID(MF_DEVICESTREAM_STREAM_CATEGORY, &category), S_OK);
        EXPECT_EQ(category, PINNAME_VIDEO_CAPTURE);
        EXPECT_LT(GetValue(*Query<IKsControl>(pin.Get()), kSaturation).hr, 0);
    }
}

// Catches a first table whose own operations after the device transform's are missing or out of their places.
TEST_F(LifetimeTest, TheFirstTableEndsWithTheStreamAttributeOperations) {
    using Operation = HRESULT(STDMETHODCALLTYPE*)(IMFDeviceTransform*, DWORD, IMFAttributes**);
    using Getter = HRESULT (STDMETHODCALLTYPE IMFDeviceTransform::*)(DWORD, IMFAttributes**);
    constexpr std::pair<size_t, Getter> kSlots[] = {{23, &IMFDeviceTransform::GetInputStreamAttributes},
                                                    {24, &IMFDeviceTransform::GetOutputStreamAttributes}};
    Open("plain");
    IMFDeviceTransform& t = transform();
    const Operation* table = *reinterpret_cast<const Operation* const*>(&t);
    for (const auto& [slot, get] : kSlots) {
        ComPtr<IMFAttributes> expected, found;
        ASSERT_EQ((t.*get)(0, expected.Put()), S_OK);
        ASSERT_EQ(table[slot](&t, 0, found.Put()), S_OK) << "slot " << slot;
        EXPECT_EQ(found.Get(), expected.Get()) << "slot " << slot;
    }
}

// Catches a way out of the initialisation that forgets, or releases twice, what it has made so far.
TEST_F(LifetimeTest, AnInitialisationMayFailAtAnyCallToTheSource) {
    const auto isOfTheSource = [](const Request& request) { return request.call.starts_with("Get"); };
    trace.Disable();
    for (const char* name : {"ptz", "ir"}) {
        const CameraModel model = NamedCamera(name).WithTypes({Yuy2()}).WithStream(PINNAME_IMAGE);
        Open(model);
        const int calls = static_cast<int>(camera().Requests(isOfTheSource).size());
        for (int failing = 0; failing < calls; ++failing) {
            Plug(model).Fail(isOfTheSource, E_ACCESSDENIED, {failing, 1});
            const HRESULT hr = TryOpen();
            const std::string_view call = camera().Requests(isOfTheSource).at(failing).call;
            SCOPED_TRACE(std::string(name) + ' ' + std::string(call));
            // The IR controller only looks into the source's attributes for a name.
            EXPECT_TRUE(hr == E_ACCESSDENIED || (hr == S_OK && call == "GetAttributes")) << hr;
            EXPECT_EQ(SUCCEEDED(server().Start(Yuy2(), 1)), hr == S_OK && !model.isSensorCamera);
        }
    }
}

// Catches a missing unit or interface that is used all the same.
TEST_F(LifetimeTest, ACameraThatAnswersNothingStillStreams) {
    for (CameraModel model : NamedCameras()) {
        SCOPED_TRACE(model.name);
        model.state = {};
        model.missingInterfaces = {IID_IAMCameraControl, IID_IAMVideoProcAmp, __uuidof(IKsTopologyInfo)};
        Open(model);
        Start(server().OutputTypes().at(0));
        Set(kPowerLine, 3);
        EXPECT_TRUE(Send(SceneFrame()));
        Stop();
    }
}

}  // namespace
}  // namespace cvdmft::test
