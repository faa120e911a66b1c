// The frame server's contract: states, events, and frames that pass unchanged.
#include <future>

#include "support/system_test.h"
#include "util/com_object.h"

namespace cvdmft::test {
namespace {

using namespace testing;

class StreamingTest : public SystemTest {
protected:
    // What the transform asks of the input for this change of the output; nothing if it leaves the input alone.
    std::optional<DeviceStreamState> Announced(DeviceStreamState state, std::optional<VideoType> type = {}) {
        server().ClearEvents();
        const auto mediaType = type ? server().FindOutputType(*type) : nullptr;
        EXPECT_EQ(transform().SetOutputStreamState(0, mediaType.Get(), state, 0), S_OK);
        const auto events = server().Events(METransformInputStreamStateChanged);
        return events.empty() ? std::nullopt : std::optional(events.back().preferredState);
    }

    // Settings for all that a start does to a camera of the class that is prepared: the blur register written back,
    // the shutter's cover mode and a chip register reset after a shutter stored as closed, and the IR privacy switch.
    void OpenPrepared(const CameraModel& model) {
        Plug(model);
        StoreDword(L"OpenBlurForProperty", 1);
        StoreDword(L"LastShutterOnMode", 1);
        StoreQword(L"CAMERA_PRIVACY", StoredControl(1));
        Open();
        camera().ClearRecord();
    }

    // What of the preparation reaches the camera other than its chip.
    std::vector<Request> Preparation() {
        return camera().Requests([](const Request& request) {
            return Sets(UnitControl(CRV_EXT_COVER_MODE_CTL))(request) ||
                   Sets(UnitControl(CRV_EXT_PRIVACY_ENABLE_CTL))(request);
        });
    }

    // The first trace line with the text.
    ptrdiff_t LineOf(std::string_view text) {
        const std::vector<std::string> lines = trace.Lines();
        return std::ranges::find_if(lines, [text](const std::string& line) { return line.find(text) != line.npos; }) -
               lines.begin();
    }
};

std::vector<CameraModel> PreparedCameras() {
    CameraModel colour = NamedCamera("blur-mjpeg").ListedIn("blur_firmware").ListedIn("shutter_reset_c648");
    colour.state.chip.revision = 0x7618;
    return {colour, NamedCamera("ir").WithProfile(KESTRA_JAPAN_CLASS)};
}

// Catches any byte that a camera without processors changes, and a type change that leaves something behind.
TEST_F(StreamingTest, APlainCameraGivesBackItsInputInEveryType) {
    Open(NamedCamera("plain").WithTypes({Yuy2(), Mjpg(), Nv12(320, 240), Rgb24(320, 240), Yuy2(1920, 1080, 5)}));
    EXPECT_EQ(server().OutputTypes(), camera().Model().streams[0].types);
    for (const VideoType& type : server().OutputTypes()) {
        SCOPED_TRACE(type);
        server().ClearEvents();
        Start(type);
        EXPECT_EQ(server().InputType(), type);
        EXPECT_THAT(server().Events(MEUnknown), ElementsAre(Field(&ServerEvent::extendedType, MEDeviceStreamCreated)));
        for (int number = 0; number < 3; ++number) {
            Frame input = SceneFrame(number * 20);
            input.time = 1000 + number;
            const Frame output = Process(input);
            EXPECT_EQ(output.type, type);
            EXPECT_TRUE(output.bytes == input.bytes);
            EXPECT_EQ(output.time, input.time);
            EXPECT_EQ(output.discontinuity, number == 0);
        }
        EXPECT_THAT(server().Events(METransformHaveOutput), SizeIs(3));
        Stop();
    }
}

// Catches frames, types and events that cross from one stream to another.
TEST_F(StreamingTest, StreamsRunApart) {
    Open(NamedCamera("plain").WithStream(PINNAME_VIDEO_PREVIEW, {Yuy2(320, 240)}).WithStream(PINNAME_IMAGE, {Mjpg()}));
    ASSERT_THAT(server().OutputStreams(), ElementsAre(0, 1, 2));
    for (const DWORD stream : {2, 0, 1}) {
        Start(server().OutputTypes(stream).at(0), stream);
        EXPECT_EQ(server().Events(METransformInputStreamStateChanged).back().stream, stream);
    }
    Stop(0);
    EXPECT_FALSE(Send(SceneFrame(0, 0), 0));
    for (const DWORD stream : {1, 2}) {
        EXPECT_TRUE(Process(SceneFrame(0, stream), stream).bytes == SceneFrame(0, stream).bytes);
    }
    EXPECT_THAT(server().Events(METransformHaveOutput), SizeIs(2));
}

// Catches a frame that gets through outside streaming, and a reference that ProcessInput keeps or drops twice.
TEST_F(StreamingTest, InputIsConsumedButOnlyDeliveredWhileStreaming) {
    Open("plain");
    const auto isDelivered = [this](DWORD stream = 0, HRESULT expected = S_OK) {
        const auto sample = MakeSample(SceneFrame());
        EXPECT_EQ(server().Feed(sample, stream), expected);
        server().Settle();
        const bool delivered = server().Take().has_value();
        EXPECT_EQ(ReferenceCount(sample.Get()), 1u);
        return delivered;
    };
    Announced(DeviceStreamState_Run, Yuy2());
    EXPECT_FALSE(isDelivered());
    for (const auto end : {MFT_MESSAGE_NOTIFY_END_STREAMING, MFT_MESSAGE_NOTIFY_END_OF_STREAM}) {
        transform().ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0);
        EXPECT_TRUE(isDelivered());
        EXPECT_FALSE(isDelivered(9, E_INVALIDARG));
        transform().ProcessMessage(end, 0);
        EXPECT_FALSE(isDelivered());
    }
    server().Shutdown();
    EXPECT_FALSE(isDelivered(0, MF_E_SHUTDOWN));
}

// Catches a pause, a disabling or a run without a type that announces the state of the change before it.
TEST_F(StreamingTest, EveryChangeAnnouncesItsOwnState) {
    Open("plain");
    EXPECT_EQ(Announced(DeviceStreamState_Stop), std::nullopt);
    EXPECT_EQ(Announced(DeviceStreamState_Run, Yuy2()), DeviceStreamState_Run);
    EXPECT_EQ(Announced(DeviceStreamState_Run, Yuy2()), std::nullopt);
    EXPECT_EQ(Announced(DeviceStreamState_Pause, Yuy2()), DeviceStreamState_Pause);
    EXPECT_EQ(Announced(DeviceStreamState_Run), DeviceStreamState_Run);
    EXPECT_EQ(Announced(DeviceStreamState_Disabled), DeviceStreamState_Disabled);

    Start(Mjpg());
    EXPECT_TRUE(Process(SceneFrame()).bytes == SceneFrame().bytes);
    EXPECT_EQ(Announced(DeviceStreamState_Stop), DeviceStreamState_Stop);
}

// Catches a stream that is lost for good, though every later start succeeds, because one start failed half-way.
TEST_F(StreamingTest, AFailedStartCanBeRepeated) {
    Open("plain");
    StoreQword(L"PROC_BRIGHTNESS", StoredControl(5));
    camera().Intercept(Calls("IAMVideoProcAmp::Set"), [](const KsRequest&) -> HRESULT { throw std::bad_alloc(); });
    EXPECT_TRUE(FAILED(server().Start(Yuy2())));

    camera().Mend();
    EXPECT_EQ(Announced(DeviceStreamState_Run, Yuy2()), DeviceStreamState_Run);
    Start();
    EXPECT_TRUE(Process(SceneFrame()).bytes == SceneFrame().bytes);
}

// Catches a start that chooses the input's type before the camera is prepared, and a new type for a running
// stream that prepares the camera again as if it had been stopped.
TEST_F(StreamingTest, OnlyAStartFromAStopPreparesTheCamera) {
    for (const CameraModel& model : PreparedCameras()) {
        SCOPED_TRACE(model.name);
        OpenPrepared(model);
        const std::vector<VideoType> types = server().OutputTypes();
        trace.Clear();
        Start(types.at(0));
        const ptrdiff_t prepared = LineOf(model.isSensorCamera ? "[->CCvDMFT::RestoreIRPrivacyControl]" : "3F04 = 0");
        EXPECT_LT(LineOf("Checking new mediatype for input pin"), prepared);
        EXPECT_LT(model.isSensorCamera ? prepared : LineOf("Reset TSP by register"),
                  LineOf("pFromMediaType frame rate"));
        ASSERT_THAT(Preparation(), Not(IsEmpty()));
        if (!model.isSensorCamera) {
            EXPECT_THAT(camera().ChipWrites(), IsSupersetOf({ChipWrite{0x20003F04, 0}, ChipWrite{0xC648, 0}}));
        }

        camera().ClearRecord();
        EXPECT_EQ(
            transform().SetOutputStreamState(0, server().FindOutputType(types.at(1)).Get(), DeviceStreamState_Run, 0),
            S_OK);
        EXPECT_EQ(Process(SceneFrame()).type, types.at(1));
        EXPECT_THAT(Preparation(), IsEmpty());
        EXPECT_THAT(camera().ChipWrites(), IsEmpty());
    }
}

// Catches a wait that is ended by an earlier answer, or by the answer for another camera.
TEST_F(StreamingTest, AChangeWaitsForTheAnswerToItself) {
    Open("plain");
    Camera otherCamera(NamedCamera("ptz"));
    FrameServer other(machine, otherCamera);
    ASSERT_EQ(other.Initialize(), S_OK);

    const auto type = server().FindOutputType(Yuy2());
    server().answersStateChanges = false;
    transform().SetInputStreamState(0, type.Get(), DeviceStreamState_Stop, 0);
    auto start = std::async(std::launch::async, [this] { return server().Start(Yuy2()); });
    EXPECT_TRUE(trace.WaitFor("[->CInPin::WaitForSetInputPinMediaChange]"));

    EXPECT_EQ(other.Start(Mjpg()), S_OK);
    EXPECT_EQ(other.Stop(), S_OK);
    EXPECT_EQ(start.wait_for(50ms), std::future_status::timeout);

    transform().SetInputStreamState(0, type.Get(), DeviceStreamState_Run, 0);
    EXPECT_EQ(start.get(), S_OK);
}

// Catches a flush that keeps a frame for the next client, or leaves the stream closed.
TEST_F(StreamingTest, FlushingDropsWhatIsQueued) {
    Open("plain");
    Start();
    const std::function<HRESULT()> flushes[] = {
        [this] { return transform().FlushOutputStream(0, 0); },
        [this] { return transform().ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0); },
    };
    for (const auto& flush : flushes) {
        server().collectsOutput = false;
        Send(SceneFrame(0));
        Send(SceneFrame(10));
        EXPECT_EQ(LiveSamples(), 2);
        EXPECT_EQ(flush(), S_OK);
        EXPECT_EQ(LiveSamples(), 0);

        server().collectsOutput = true;
        EXPECT_TRUE(Process(SceneFrame(40)).bytes == SceneFrame(40).bytes);
    }
}

class DeviceManager final : public ComObject<IUnknown> {
public:
    explicit DeviceManager(const IID& kind) : m_kind(kind) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        asked.push_back(iid);
        return ComObject::QueryInterface(iid == m_kind ? IID_IUnknown : iid, out);
    }

    std::vector<IID> asked;

private:
    IID m_kind;
};

// Catches the two interface ids being mistaken for each other, and a manager that is never let go.
TEST_F(StreamingTest, KeepsEitherKindOfDeviceManager) {
    constexpr IID kDxgiManager = "EB533D5D-2DB6-40F8-97A9-494692014F07"_guid;
    constexpr IID kDirect3D9Manager = "A0CADE0F-06D5-4CF4-A1C7-F3CDD725AA75"_guid;
    Open("plain");
    const auto give = [this](IUnknown* manager) {
        return transform().ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, reinterpret_cast<ULONG_PTR>(manager));
    };
    for (const IID& kind : {kDxgiManager, kDirect3D9Manager, IID_IMFSample}) {
        const auto manager = MakeCom<DeviceManager>(kind);
        const bool isManager = kind != IID_IMFSample;
        EXPECT_EQ(give(manager.Get()), isManager ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(manager->asked.at(0), kDxgiManager);
        EXPECT_EQ(ReferenceCount(manager.Get()), isManager ? 2u : 1u);
        EXPECT_EQ(give(nullptr), S_OK);
        EXPECT_EQ(ReferenceCount(manager.Get()), 1u);
    }
}

}  // namespace
}  // namespace cvdmft::test
