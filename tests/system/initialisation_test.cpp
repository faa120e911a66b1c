// What the transform makes of the camera and the PC when it is initialised, and when a stream starts and stops.
#include "host/patch.h"
#include "support/system_test.h"
#include "util/handle.h"

namespace cvdmft::test {
namespace {

using namespace testing;
using InitialisationTest = SystemTest;

std::wstring LogEventName(size_t number) {
    return L"log " + std::to_wstring(number) + L" of " + std::to_wstring(GetCurrentProcessId());
}

// Catches a class, a bit or a BIOS list that reaches the wrong switch.
TEST_F(InitialisationTest, TheProfileAndThePcChooseTheOfferedFormats) {
    struct Case {
        int customerClass;
        uint32_t bits;
        const char* biosList;
        std::vector<VideoType> offered;
    };
    const std::vector all{Yuy2(), Mjpg(), Rgb24()};
    const std::vector native{Yuy2(), Mjpg()};
    const Case cases[] = {
        {0, 1, nullptr, native},      {9, 0x400, nullptr, {Yuy2()}},
        {1, 0x400, nullptr, native},  {2, 1, nullptr, native},
        {3, 1, nullptr, all},         {3, 0x80, nullptr, {Yuy2()}},
        {3, 0x80, "no_denoise", all}, {3, 1, "denoise", {Yuy2()}},
        {3, 8, "denoise", all},       {5, 0x400, nullptr, {Yuy2()}},
        {6, 0x40000, nullptr, all},   {6, 0x400000, nullptr, {Yuy2()}},
        {6, 8, "denoise", native},    {7, 1, nullptr, all},
        {8, 1, nullptr, all},         {10, 0x8000, nullptr, {Yuy2(), Mjpg(), Yuy2(640, 360), Rgb24(640, 360), Rgb24()}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(Message() << "class " << row.customerClass << ", bits " << row.bits);
        CameraModel model = NamedCamera("plain").WithProfile(row.customerClass, row.bits).WithTypes(native);
        Open(row.biosList ? model.OnPcListedIn(row.biosList) : model);
        EXPECT_EQ(server().OutputTypes(), row.offered);
    }
}

// Catches a camera that loses its profile and its settings where the frame server gives no symbolic link.
TEST_F(InitialisationTest, TheSourceNamesTheDeviceIfTheFrameServerDoesNot) {
    Plug("ptz");
    FrameServer unnamed(machine, camera());
    unnamed.DeviceAttributes().DeleteItem(MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE_VIDCAP_SYMBOLIC_LINK);
    ASSERT_EQ(unnamed.Initialize(), S_OK);
    EXPECT_EQ(SetValue(unnamed.Controls(), kZoom, 900), S_OK);
    EXPECT_EQ(Stored(L"CAMERA_ZOOM"), StoredControl(400));

    ComPtr<IMFAttributes> source;
    camera().Source()->GetAttributes(source.Put());
    source->DeleteItem(MFT_ENUM_HARDWARE_URL_Attribute);
    EXPECT_EQ(unnamed.Initialize(), MF_E_ATTRIBUTENOTFOUND);
}

// Catches a file that is made without the folder, and a handle that is lost with every camera that is opened.
// All tests share drive C, so the DLL is shown one of its own, on which an event stands for a file. It reads its
// device data from the real one.
TEST_F(InitialisationTest, LeavesADatedFileInTheLogFolder) {
    static bool hasFolder;
    static std::vector<std::filesystem::path> files;
    REPLACE_IMPORT(machine.Dll(), GetFileAttributesW, [](LPCWSTR path) -> DWORD {
        return hasFolder && path == std::wstring(L"C:\\Corvane\\CvDMFT\\") ? FILE_ATTRIBUTE_DIRECTORY
                                                                           : INVALID_FILE_ATTRIBUTES;
    });
    REPLACE_IMPORT(machine.Dll(), CreateFileW,
                   [](LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                      DWORD flags, HANDLE model) {
                       if (!std::wstring_view(path).starts_with(L"C:\\Corvane\\")) {
                           return CreateFileW(path, access, sharing, security, disposition, flags, model);
                       }
                       files.emplace_back(path);
                       return CreateEventW(nullptr, FALSE, FALSE, LogEventName(files.size()).c_str());
                   });
    Open("plain");
    EXPECT_THAT(files, IsEmpty());

    hasFolder = true;
    Open();
    Open();
    hasFolder = false;
    ASSERT_THAT(files, SizeIs(2));
    EXPECT_THAT(files[0].string(),
                MatchesRegex(R"(C:\\Corvane\\CvDMFT\\log \(20\d\d_\d\d_\d\d \d\d_\d\d_\d\d\)\.txt)"));
    EXPECT_FALSE(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, LogEventName(1).c_str())));
    EXPECT_TRUE(UniqueHandle(OpenEventW(SYNCHRONIZE, FALSE, LogEventName(2).c_str())));
}

// Catches blur being offered where the chip or the PC cannot do it, and a comparison that minds the case.
TEST_F(InitialisationTest, BlurNeedsTheChipAndAListedPc) {
    const auto offersBlur = [this](const std::function<void(CameraModel&)>& change) {
        CameraModel model = NamedCamera("blur");
        change(model);
        Open(model);
        return GetValue(controls(), kBlur).hr == S_OK;
    };
    EXPECT_TRUE(offersBlur([](CameraModel& model) { model.biosVendor = L"kESTRA"; }));
    EXPECT_TRUE(offersBlur([](CameraModel& model) { model.biosVersion = L"k1ab"; }));
    EXPECT_FALSE(offersBlur([](CameraModel& model) { model.biosVendor = L"Other"; }));
    EXPECT_FALSE(offersBlur([](CameraModel& model) { model.biosVersion = L"K1A"; }));
    EXPECT_FALSE(offersBlur([](CameraModel& model) { model.state.chip.segmentation.reset(); }));
    EXPECT_FALSE(offersBlur([](CameraModel& model) { model.missingInterfaces = {IID_IAMCameraControl}; }));
}

// Catches a stored privacy mode that is not put right, and the cover sensor being watched on the wrong PC.
TEST_F(InitialisationTest, SetsUpThePrivacyControl) {
    struct Case {
        const char* camera;
        const wchar_t* debugValue;
        uint32_t storedMode;
        std::array<uint64_t, 3> statusModeState;
    };
    for (const Case& row : {Case{"plain", nullptr, 1, {0, 1, 0}},
                            {"privacy", nullptr, 3, {1, 3, 1}},
                            {"privacy", nullptr, 7, {1, 0, 0}},
                            {"ptz", L"DebugECP", 3, {1, 2, 0}},
                            {"yuv", L"DebugECPNewMode", 3, {1, 3, 1}}}) {
        SCOPED_TRACE(row.camera);
        Plug(row.camera);
        StoreDword(L"PrivacyMode", row.storedMode);
        StoreDword(row.debugValue, 1);
        Open();
        EXPECT_THAT(row.statusModeState,
                    ElementsAre(Stored(L"PrivacyStatus"), Stored(L"PrivacyMode"), Stored(L"PrivacyState")));
    }
}

// Catches a photo stream that is offered on a camera that cannot deliver it.
TEST_F(InitialisationTest, AListedCameraHidesItsPhotoStream) {
    for (const char* list : {"no_still_pin", "disable_still_pin"}) {
        Open(NamedCamera("plain").WithStream(PINNAME_VIDEO_STILL).WithStream(PINNAME_VIDEO_PREVIEW).ListedIn(list));
        EXPECT_THAT(server().OutputStreams(), ElementsAre(0, 2));
    }
}

// Catches a cover sensor that keeps reporting a shutter which was opened while the camera was off.
TEST_F(InitialisationTest, AShutterStoredAsClosedIsReset) {
    Plug(NamedCamera("plain").ListedIn("shutter_reset_c648"));
    Open();
    EXPECT_THAT(camera().ChipWrites(), IsEmpty());

    StoreDword(L"LastShutterOnMode", 1);
    Open();
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_COVER_MODE_CTL)), ElementsAre(0));
    EXPECT_THAT(camera().ChipWrites(), ElementsAre(ChipWrite{0xC648, 0}));
}

// Catches frames of the old size going to a client that was told it has the new one.
TEST_F(InitialisationTest, ARunningStreamTakesAnotherType) {
    Open("plain");
    Start(Yuy2());
    Process(SceneFrame());
    EXPECT_EQ(
        transform().SetOutputStreamState(0, server().FindOutputType(Mjpg(320, 240)).Get(), DeviceStreamState_Run, 0),
        S_OK);
    EXPECT_EQ(server().InputType(), Mjpg(320, 240));
    const Frame first = Process(SceneFrame());
    EXPECT_EQ(first.type, Mjpg(320, 240));
    EXPECT_TRUE(first.discontinuity);
    EXPECT_FALSE(Process(SceneFrame()).discontinuity);
}

// Catches a live frame that slips through between the camera starting and privacy being restored.
TEST_F(InitialisationTest, NoFrameGetsOutBeforeTheControlsAreRestored) {
    Plug("privacy");
    StoreQword(L"CAMERA_PRIVACY", StoredControl(1));
    Open();
    transform().ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0);
    const Frame live = ColourFrame(Scene(640, 480), 0, Yuy2());
    bool fed = false;
    trace.Listen([&](const std::string& line) {
        if (line.find("[->CCvDMFT::RestoreControl]") != line.npos) {
            fed = server().Feed(MakeSample(live)) == S_OK;
        }
    });
    Start();
    trace.Listen({});
    EXPECT_TRUE(fed);
    EXPECT_THAT(server().Events(METransformHaveOutput), IsEmpty());
}

// Catches the next application inheriting manual modes, a burning torch or interleaved IR frames.
TEST_F(InitialisationTest, StoppingPutsTheCameraBack) {
    CameraModel model = NamedCamera("blur-mjpeg").ListedIn("blur_firmware");
    model.state.chip.revision = 0x7618;
    Plug(model);
    StoreDword(L"OpenBlurForProperty", 1);
    StoreQword(L"EXT_EXPOSURE", 2);
    Open();
    Start(Yuy2());
    EXPECT_EQ(camera().State().chip.segmentation, 1);

    Stop();
    EXPECT_THAT(camera().ChipWrites(), ElementsAre(ChipWrite{0x20003F04, 0}, ChipWrite{0x20003F04, 1}));
    EXPECT_EQ(camera().State().chip.segmentation, 0);
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_LED_TORCH_CTL)), ElementsAre(0));
    EXPECT_EQ(Stored(L"EXT_EXPOSURE"), 1u);
    EXPECT_EQ(Stored(L"EXT_FOCUSMODE"), 0x40100u);
}

}  // namespace
}  // namespace cvdmft::test
