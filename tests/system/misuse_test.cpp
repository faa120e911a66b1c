// Whatever a caller gets wrong, it gets an error code: a crash would take the camera from every application.
#include <array>
#include <cstring>

#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;

struct Call {
    const char* name;
    std::function<HRESULT()> run;
};
#define CALL(expression)                        \
    {                                           \
#expression, [&] { return expression; } \
    }

class MisuseTest : public SystemTest {
protected:
    // Every call that names a stream, with arguments that are otherwise good.
    void ForEachStreamCall(DWORD stream, const std::function<void(HRESULT)>& check) {
        IMFDeviceTransform& t = transform();
        ComPtr<IMFMediaType> type;
        ComPtr<IMFAttributes> attributes;
        DeviceStreamState state{};
        MFT_OUTPUT_DATA_BUFFER buffer{stream, nullptr, 0, nullptr};
        DWORD status = 0;
        Run({CALL(t.GetInputAvailableType(stream, 0, type.Put())),
             CALL(t.GetOutputAvailableType(stream, 0, type.Put())), CALL(t.GetInputCurrentType(stream, type.Put())),
             CALL(t.GetOutputCurrentType(stream, type.Put())),
             CALL(t.GetInputStreamAttributes(stream, attributes.Put())),
             CALL(t.GetOutputStreamAttributes(stream, attributes.Put())), CALL(t.GetInputStreamState(stream, &state)),
             CALL(t.GetOutputStreamState(stream, &state)),
             CALL(t.GetInputStreamPreferredState(stream, &state, type.Put())),
             CALL(t.SetInputStreamState(stream, MakeMediaType(Yuy2()).Get(), DeviceStreamState_Run, 0)),
             CALL(t.SetOutputStreamState(stream, MakeMediaType(Yuy2()).Get(), DeviceStreamState_Run, 0)),
             CALL(t.FlushOutputStream(stream, 0)), CALL(t.ProcessInput(stream, MakeSample({}).Detach(), 0)),
             CALL(t.ProcessOutput(0, 1, &buffer, &status))},
            check);
    }

    static void Run(std::initializer_list<Call> calls, const std::function<void(HRESULT)>& check) {
        for (const Call& call : calls) {
            SCOPED_TRACE(call.name);
            check(call.run());
        }
    }

    static void ExpectFailure(HRESULT hr) { EXPECT_LT(hr, 0); }

    void ExpectStillStreaming() { EXPECT_TRUE(Process(SceneFrame()).bytes == SceneFrame().bytes); }
};

TEST_F(MisuseTest, NullArgumentsAreRefused) {
    Open("plain");
    Start();
    IMFDeviceTransform& t = transform();
    DWORD number = 0;
    MFT_OUTPUT_DATA_BUFFER buffer{};
    KSPROPERTY property{};
    Run({CALL(t.QueryInterface(IID_IUnknown, nullptr)),
         CALL(machine.CreateTransform()->InitializeTransform(nullptr)),
         CALL(t.GetStreamCount(nullptr, &number)),
         CALL(t.GetStreamCount(&number, nullptr)),
         CALL(t.GetStreamIDs(1, nullptr, 1, &number)),
         CALL(t.GetStreamIDs(1, &number, 1, nullptr)),
         CALL(t.GetInputAvailableType(0, 0, nullptr)),
         CALL(t.GetOutputAvailableType(0, 0, nullptr)),
         CALL(t.GetInputCurrentType(0, nullptr)),
         CALL(t.GetOutputCurrentType(0, nullptr)),
         CALL(t.GetInputStreamAttributes(0, nullptr)),
         CALL(t.GetOutputStreamAttributes(0, nullptr)),
         CALL(t.GetInputStreamState(0, nullptr)),
         CALL(t.GetOutputStreamState(0, nullptr)),
         CALL(t.ProcessInput(0, nullptr, 0)),
         CALL(t.ProcessOutput(0, 1, nullptr, &number)),
         CALL(t.ProcessOutput(0, 1, &buffer, nullptr)),
         CALL(Query<IMFTransform>(&t)->GetAttributes(nullptr)),
         CALL(Query<IMFShutdown>(&t)->GetShutdownStatus(nullptr)),
         CALL(Query<IMFMediaEventGenerator>(&t)->GetEvent(MF_EVENT_FLAG_NO_WAIT, nullptr)),
         CALL(Query<IMFMediaEventGenerator>(&t)->BeginGetEvent(nullptr, nullptr)),
         CALL(Query<IMFMediaEventGenerator>(&t)->EndGetEvent(nullptr, nullptr)),
         CALL(controls().KsProperty(nullptr, 0, nullptr, 0, &number)),
         CALL(controls().KsProperty(&property, sizeof(property), nullptr, 0, nullptr)),
         CALL(controls().KsMethod(nullptr, 0, nullptr, 0, &number)),
         CALL(controls().KsEvent(nullptr, 0, nullptr, 0, &number))},
        ExpectFailure);
    ExpectStillStreaming();
}

// Catches a header that is read before its length is checked: each ends where readable memory ends.
TEST_F(MisuseTest, ShortHeadersAreRefusedAndNoHeaderIsReadBeyondItsEnd) {
    Open("plain");
    Start();
    constexpr size_t kPage = 4096;
    auto* page = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_TRUE(VirtualAlloc(page, kPage, MEM_COMMIT, PAGE_READWRITE));
    KSPROPERTY whole{};
    whole.Set = KSPROPERTYSETID_ExtendedCameraControl;
    whole.Id = KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE;
    whole.Flags = KSPROPERTY_TYPE_GET;
    for (ULONG length = 0; length < sizeof(KSPROPERTY); ++length) {
        SCOPED_TRACE(length);
        uint8_t* header = page + kPage - length;
        std::memcpy(header, &whole, length);
        std::array<uint8_t, 64> data{};
        ULONG returned = 0;
        EXPECT_EQ(
            controls().KsProperty(reinterpret_cast<KSPROPERTY*>(header), length, data.data(), data.size(), &returned),
            E_INVALIDARG);
        KSEVENTDATA event{};
        ExpectFailure(controls().KsEvent(reinterpret_cast<KSEVENT*>(header), length, &event, sizeof(event), &returned));
    }
    // A whole header is read no further, whatever it asks for.
    KSPROPERTY* const last = reinterpret_cast<KSPROPERTY*>(page + kPage - sizeof(KSPROPERTY));
    for (const GUID& set : {KSPROPERTYSETID_ExtendedCameraControl, PROPSETID_VIDCAP_CAMERACONTROL,
                            PROPSETID_VIDCAP_VIDEOPROCAMP, PROPSETID_VIDCAP_VIDEOCONTROL}) {
        for (ULONG id = 0; id <= 36; ++id) {
            for (const ULONG flags : {KSPROPERTY_TYPE_GET, KSPROPERTY_TYPE_SET, KSPROPERTY_TYPE_BASICSUPPORT}) {
                *last = {{{set, id, flags}}};
                std::array<uint8_t, 256> data{};
                ULONG returned = 0;
                controls().KsProperty(last, sizeof(KSPROPERTY), data.data(), data.size(), &returned);
            }
        }
    }
    VirtualFree(page, 0, MEM_RELEASE);
    // The header names a property set, not the event set, so an event whose set and id are whole is the driver's.
    EXPECT_THAT(camera().Requests(Calls("KsEvent")), SizeIs(sizeof(KSEVENT) - offsetof(KSEVENT, Flags)));
    ExpectStillStreaming();
}

TEST_F(MisuseTest, UnknownStreamsAreRefused) {
    Open("plain");
    Start();
    for (const DWORD stream : {1ul, 0xFFFFFFFFul}) {
        ForEachStreamCall(stream, [](HRESULT hr) { EXPECT_THAT(hr, AnyOf(MF_E_INVALIDSTREAMNUMBER, E_INVALIDARG)); });
    }
    MFT_OUTPUT_DATA_BUFFER tooMany[2]{};
    DWORD status = 0;
    EXPECT_EQ(transform().ProcessOutput(0, 2, tooMany, &status), E_INVALIDARG);
    ExpectStillStreaming();
}

TEST_F(MisuseTest, UnofferedTypesAndUnknownStatesAreRefused) {
    Open("plain");
    ComPtr<IMFMediaType> empty;
    MFCreateMediaType(empty.Put());
    for (const VideoType& type : {Nv12(), Yuy2(642, 480), Yuy2(640, 480, 15)}) {
        EXPECT_EQ(server().Start(type), MF_E_INVALIDMEDIATYPE) << type;
    }
    EXPECT_EQ(transform().SetOutputStreamState(0, empty.Get(), DeviceStreamState_Run, 0), MF_E_INVALIDMEDIATYPE);
    ExpectFailure(transform().SetOutputStreamState(0, nullptr, DeviceStreamState{4}, 0));
    EXPECT_THAT(server().Events(METransformInputStreamStateChanged), IsEmpty());
    Start();
    ExpectStillStreaming();
}

TEST_F(MisuseTest, CallsBeforeASuccessfulInitialisationAreRefused) {
    Plug("plain").Fail(Calls("GetStreamCount"));
    ExpectFailure(TryOpen());
    ForEachStreamCall(0, ExpectFailure);
    ExpectFailure(Set(kVideoMode, 1));
    for (const auto message :
         {MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, MFT_MESSAGE_COMMAND_FLUSH, MFT_MESSAGE_NOTIFY_END_STREAMING}) {
        transform().ProcessMessage(message, 0);
    }
}

TEST_F(MisuseTest, CallsAfterShutdownAreRefused) {
    Open("ptz");
    Start();
    IMFDeviceTransform& t = transform();
    const auto shutdown = Query<IMFShutdown>(&t);
    MFSHUTDOWN_STATUS status = MFSHUTDOWN_INITIATED;
    EXPECT_EQ(shutdown->GetShutdownStatus(&status), MF_E_INVALIDREQUEST);
    ASSERT_EQ(shutdown->Shutdown(), S_OK);
    EXPECT_EQ(shutdown->GetShutdownStatus(&status), S_OK);
    EXPECT_EQ(status, MFSHUTDOWN_COMPLETED);

    const auto expectShutdown = [](HRESULT hr) { EXPECT_EQ(hr, MF_E_SHUTDOWN); };
    ForEachStreamCall(0, expectShutdown);
    DWORD number = 0;
    KSIDENTIFIER request{};
    ComPtr<IMFMediaEvent> event;
    Run({CALL(shutdown->Shutdown()), CALL(t.InitializeTransform(&server().DeviceAttributes())),
         CALL(t.GetStreamIDs(1, &number, 1, &number)), CALL(t.ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0)),
         CALL(Query<IMFMediaEventGenerator>(&t)->GetEvent(0, event.Put())), CALL(Set(kZoom, 200)),
         CALL(controls().KsMethod(&request, sizeof(request), nullptr, 0, &number)),
         CALL(controls().KsEvent(&request, sizeof(request), nullptr, 0, &number))},
        expectShutdown);
}

// Catches an exception that leaves a COM method. The camera is the one place where a test can have one thrown.
TEST_F(MisuseTest, AnExceptionBecomesAnErrorCode) {
    const auto throwing = [](const KsRequest&) -> HRESULT { throw std::bad_alloc(); };
    Plug("plain").Intercept(Calls("GetOutputAvailableType"), throwing);
    ExpectFailure(TryOpen());

    Open("plain");
    camera().Intercept([](const Request&) { return true; }, throwing);
    KSIDENTIFIER request{};
    DWORD length = 0;
    Run({CALL(Set(kBrightness, 1)), CALL(controls().KsMethod(&request, sizeof(request), nullptr, 0, &length)),
         CALL(controls().KsEvent(&request, sizeof(request), nullptr, 0, &length)), CALL(server().Start(Yuy2())),
         CALL(transform().ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0))},
        ExpectFailure);
}

}  // namespace
}  // namespace cvdmft::test
