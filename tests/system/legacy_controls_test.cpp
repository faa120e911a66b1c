// The classic, custom and blur controls: what they store, send and restore.
#include "support/control_client.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

CameraModel OfClass(int customerClass, uint32_t subFeatures = 1) {
    return NamedCamera("plain").WithProfile(customerClass, subFeatures);
}

class LegacyControlsTest : public SystemTest {
protected:
    LONG CameraValue(Control control) { return camera().State().procAmpControls.at(control.id).value; }
};

TEST_F(LegacyControlsTest, TheBuffersLengthChoosesTheDescription) {
    Open("ptz");
    const Words type{0x97E99BA0, 0x11CFBDEA, 0xDB28D6A5, 0x0000C104, 3, 0, 1, 0};
    const std::pair<ULONG, Words> replies[] = {{kBasicSupport, {2, 16, 1, 0, 10, 0, 100, 400}},
                                               {kDefaultValues, {3, 4, 1, 1, 100}}};
    for (const auto& [operation, members] : replies) {
        Words whole{3, static_cast<uint32_t>(40 + 4 * members.size())};
        std::ranges::copy(type, std::back_inserter(whole));
        std::ranges::copy(members, std::back_inserter(whole));
        for (const size_t count : {size_t{1}, size_t{10}, whole.size(), size_t{30}}) {
            Words reply(count);
            EXPECT_EQ(AskWords(controls(), kZoom, operation, reply).bytesReturned, 4 * std::min(count, whole.size()));
            Words expected = whole;
            expected.resize(count);
            EXPECT_EQ(reply, expected);
        }
        Words odd(13);
        EXPECT_EQ(AskWords(controls(), kZoom, operation, odd).hr, E_INVALIDARG);
        const Reply probe = host::Ask(controls(), kZoom, operation, nullptr, 0);
        EXPECT_EQ(probe.hr, kNoBuffer);
        EXPECT_EQ(probe.bytesReturned, whole[1]);
    }
}

// Catches a value that would crop outside the frame, and a sign that spills into the stored flags.
TEST_F(LegacyControlsTest, PanTiltAndZoomAreClampedAndStored) {
    Open("ptz");
    const std::tuple<Control, const wchar_t*, LONG, LONG> cases[] = {{kPan, L"CAMERA_PAN", -1000, -16},
                                                                     {kTilt, L"CAMERA_TILT", LONG_MAX, 16},
                                                                     {kZoom, L"CAMERA_ZOOM", 0, 100},
                                                                     {kZoom, L"CAMERA_ZOOM", 401, 400},
                                                                     {kRoll, L"CAMERA_ROOL", 3, 3}};
    for (const auto& [control, name, value, clamped] : cases) {
        EXPECT_EQ(Set(control, value, kAuto), S_OK);
        EXPECT_EQ(Stored(name), StoredControl(clamped, kAuto));
        const ControlValue answer = GetValue(controls(), control);
        EXPECT_EQ(answer.value, clamped);
        EXPECT_EQ(answer.flags, kManual);
        EXPECT_THAT(camera().ValuesSet(control), IsEmpty());
    }
}

TEST_F(LegacyControlsTest, HueIsStoredWithoutFlagsAndAppliedByTheDriver) {
    Open(OfClass(6).ListedIn("default_hue_saturation").OnPcListedIn("hue_saturation"));
    EXPECT_EQ(Set(kHue, -20), S_OK);
    EXPECT_EQ(Stored(L"PROC_HUE"), static_cast<uint64_t>(-20));
    EXPECT_EQ(CameraValue(kHue), -20);
    EXPECT_EQ(Get(kHue), -20);
}

TEST_F(LegacyControlsTest, ColourEnableSwitchesTheCameraToGray) {
    Open(OfClass(3));
    EXPECT_EQ(Get(kColorEnable), 1);
    EXPECT_EQ(Set(kColorEnable, 0), S_OK);
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_COLOR_ENABLE_CTL)), ElementsAre(0));
    EXPECT_EQ(Stored(L"EXT_COLORENABLE"), 0u);
    EXPECT_EQ(Stored(L"PROC_COLORENABLE"), StoredControl(0));
}

TEST_F(LegacyControlsTest, TheCustomAndVideoControlsShareOneOrientation) {
    Open(OfClass(0, SUB_IvraProper));
    EXPECT_EQ(Set(kCustomFlip, 1), S_OK);
    EXPECT_EQ(Set(kCustomMirror, 1), S_OK);
    EXPECT_EQ(Set(kCustomFlip, 0), S_OK);
    EXPECT_EQ(Set(kCustomRotation, 3), S_OK);
    for (const auto& [control, value] :
         {std::pair{kCustomRotation, 0}, {kCustomRotation, 5}, {kCustomFlip, 2}, {kCustomMirror, -1}}) {
        EXPECT_EQ(Set(control, value), E_INVALIDARG);
    }
    EXPECT_EQ(Set(kVideoMode, 0x102), E_NOTIMPL);
    EXPECT_EQ(Set(kVideoMode, 0x202), E_NOTIMPL);
    EXPECT_EQ(Set(kVideoMode, 0xA), kNoSuchSet) << "a trigger is the driver's business";

    EXPECT_EQ(Get(kVideoMode), 1);
    Words rotation(11);
    AskWords(controls(), kCustomRotation, kGet, rotation);
    EXPECT_THAT(std::span(rotation).last(5), ElementsAre(3, 1, 4, 1, 1));
}

// The processor listens to both properties, and must not take the capabilities' own value for the mode.
TEST_F(LegacyControlsTest, SettingTheVideoCapabilitiesLeavesThePictureMirrored) {
    Open("plain");
    Start();
    Set(kVideoMode, 1);
    const Frame mirrored = Process(SceneFrame());
    ASSERT_NE(mirrored.bytes, SceneFrame().bytes);
    EXPECT_EQ(Set(VideoControl(KSPROPERTY_VIDEOCONTROL_CAPS), 0), S_OK);
    EXPECT_EQ(Process(SceneFrame()).bytes, mirrored.bytes);
}

TEST_F(LegacyControlsTest, PrivacyReachesTheCameraAndThePartnerInterface) {
    Open(OfClass(5));
    EXPECT_EQ(Set(kPrivacy, 1), S_OK);
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_PRIVACY_ENABLE_CTL)), ElementsAre(1));
    EXPECT_EQ(ReadRegistryQWord(PartnerSettings(), L"CAMERA_PRIVACY"), StoredControl(1));
    Open();
    EXPECT_EQ(Get(kPrivacy), 1) << "before any stream has restored it";
}

TEST_F(LegacyControlsTest, TheDenoiseControlFollowsNoPointer) {
    Open("denoise");
    Words payload(28);
    payload[6] = 2;
    payload[26] = 0x1000;
    EXPECT_EQ(AskWords(controls(), kDenoise, kSet, payload).hr, E_INVALIDARG);
    payload.resize(27);
    EXPECT_EQ(AskWords(controls(), kDenoise, kSet, payload).hr, kShortBuffer);
    EXPECT_EQ(Stored(L"NS_CAMERA_DENOISE"), std::nullopt);

    for (const auto& [value, stored] : {std::pair{0, 0u}, {1, 1u}, {1, 3u}, {1, 3u}, {2, 0u}}) {
        EXPECT_EQ(Set(kDenoise, value), S_OK);
        EXPECT_EQ(Stored(L"NS_CAMERA_DENOISE"), stored);
    }
    EXPECT_EQ(trace.Count("Reset TNR parameters."), 1);
}

// The camera has one value, 0, for "disabled" and "automatic".
TEST_F(LegacyControlsTest, ThePowerLinePassesThroughInTheCamerasTerms) {
    Open(OfClass(6));
    EXPECT_EQ(Get(kPowerLine), 3) << "nothing is stored";
    for (const auto& [value, sent] : {std::pair{1, 1}, {0, 0}, {2, 2}, {3, 0}}) {
        EXPECT_EQ(Set(kPowerLine, value), S_OK);
        EXPECT_EQ(CameraValue(kPowerLine), sent);
        EXPECT_EQ(Stored(L"PROC_POWERLINE"), static_cast<uint64_t>(sent));
        EXPECT_EQ(Get(kPowerLine), value);
    }
}

// Catches "automatic" turning into "disabled" at a stream's start, and a deflicker that does not come back.
TEST_F(LegacyControlsTest, ThePowerLineReadsTheSameAfterAStart) {
    for (const CameraModel& model : {OfClass(6), OfClass(3, SUB_AutoFlicker)}) {
        Open(model);
        for (const LONG value : {2, 0, 3}) {
            Set(kPowerLine, value);
            Start();
            EXPECT_EQ(Get(kPowerLine), value);
            Stop();
        }
        Open();
        trace.Clear();
        Start();
        EXPECT_EQ(Get(kPowerLine), 3);
        EXPECT_EQ(CameraValue(kPowerLine), 0);
        EXPECT_EQ(trace.Has("Turn on software auto-deflicker."), model.profile->Has(SUB_AutoFlicker));
    }
}

TEST_F(LegacyControlsTest, APowerLineOfMainsOnlyRefusesTheRest) {
    Open(OfClass(3, SUB_VGA));
    EXPECT_EQ(Get(kPowerLine), 1) << "nothing is stored";
    EXPECT_EQ(Set(kPowerLine, 0), E_FAIL);
    EXPECT_EQ(Set(kPowerLine, 3), E_FAIL);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), IsEmpty());
    EXPECT_EQ(Stored(L"PROC_POWERLINE"), std::nullopt);
    StoreQword(L"PROC_POWERLINE", 0);
    EXPECT_EQ(Get(kPowerLine), 2) << "the camera's default";
}

TEST_F(LegacyControlsTest, PowerLineZeroStartsTheSoftwareDeflickerOnce) {
    Open("flicker");
    EXPECT_EQ(Get(kPowerLine), 2) << "the camera's own";
    EXPECT_EQ(Set(kPowerLine, 0), S_OK);
    EXPECT_EQ(Set(kPowerLine, 0), S_OK);
    EXPECT_EQ(Set(kPowerLine, 4), E_INVALIDARG);
    EXPECT_EQ(trace.Count("Turn on software auto-deflicker."), 1);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), IsEmpty());
    EXPECT_EQ(Stored(L"PROC_POWERLINE"), std::nullopt);

    EXPECT_EQ(Set(kPowerLine, 3), S_OK);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(0));
    EXPECT_EQ(Get(kPowerLine), 3);
    Set(kPowerLine, 0);
    EXPECT_EQ(trace.Count("Turn on software auto-deflicker."), 2);
}

TEST_F(LegacyControlsTest, TheBlurSwitchReachesTheChipOnlyWhileStreaming) {
    Open("blur");
    EXPECT_EQ(Set(kBlur, 1), S_OK);
    EXPECT_EQ(camera().State().chip.segmentation, 0);
    EXPECT_EQ(Stored(L"OpenBlurForProperty"), 1u);
    Start();
    EXPECT_EQ(camera().State().chip.segmentation, 1);
    EXPECT_EQ(Set(kBlur, 0), S_OK);
    EXPECT_EQ(camera().State().chip.segmentation, 0);

    camera().Fail(Sets(kVendorData));
    EXPECT_TRUE(FAILED(Set(kBlur, 1)));
    EXPECT_EQ(Get(kBlur), 0);
}

TEST_F(LegacyControlsTest, OneFirmwareIsToldWhetherItsIrFramesAreNeeded) {
    CameraModel model = NamedCamera("blur-mjpeg").ListedIn("blur_firmware");
    model.state.chip.revision = 0x7618;
    Open(model);
    Start(server().OutputTypes().at(0));
    camera().ClearRecord();
    Set(kBlur, 1);
    Set(kBlur, 0);
    StoreDword(L"EXT_FACEDETECTION", 2);
    Set(kBlur, 0);
    EXPECT_THAT(camera().ChipWrites(),
                ElementsAre(ChipWrite{0x20003F04, 0}, ChipWrite{0x20003F04, 1}, ChipWrite{0x20003F04, 0}));
}

struct Setting {
    Control control;
    LONG value;
};

class RestoreTest : public LegacyControlsTest, public testing::WithParamInterface<bool> {
protected:
    // Makes the settings in one transform, and starts a stream of another on the camera as it is after a power cut.
    void ExpectRestored(CameraModel model, const std::vector<Setting>& settings) {
        model.hasHardwareKey = GetParam();
        Open(model);
        Start();
        for (const auto& [control, value] : settings) {
            ASSERT_EQ(Set(control, value), S_OK) << control.id;
        }
        const Frame before = Process(SceneFrame());

        Open(model);
        Start();
        for (const auto& [control, value] : settings) {
            EXPECT_EQ(Get(control), value) << control.id;
        }
        EXPECT_TRUE(Process(SceneFrame()).bytes == before.bytes);
    }
};

TEST_P(RestoreTest, BringsBackThePictureAndTheCamera) {
    ExpectRestored(OfClass(3), {{kZoom, 200},
                                {kPan, -7},
                                {kTilt, 5},
                                {kRoll, 2},
                                {kVideoMode, 1},
                                {kColorEnable, 0},
                                {kPowerLine, 1},
                                {kBrightness, -9},
                                {kFocus, 100}});
    const CameraState state = camera().State();
    EXPECT_EQ(CameraValue(kPowerLine), 1);
    EXPECT_EQ(CameraValue(kBrightness), -9);
    EXPECT_EQ(state.cameraControls.at(kFocus.id).value, 100);
    EXPECT_EQ(state.cameraControls.at(kFocus.id).flags, kManual);
    EXPECT_EQ(state.extendedUnit->at(CRV_EXT_COLOR_ENABLE_CTL).value, ByteString{0});
}

// Catches a first frame that shows the room.
TEST_P(RestoreTest, BringsBackPrivacy) {
    ExpectRestored(OfClass(5), {{kPrivacy, 1}});
    EXPECT_GT(LumaDifference(Process(SceneFrame()), SceneFrame()), 10);
}

// Catches the two-bit mode being replayed as the value of each one-bit control.
TEST_P(RestoreTest, KeepsMirrorAndFlipApart) {
    ExpectRestored(OfClass(0, SUB_IvraProper), {{kCustomMirror, 1}, {kCustomFlip, 0}});
    ExpectRestored(OfClass(0, SUB_IvraProper), {{kCustomMirror, 0}, {kCustomFlip, 1}});
}

TEST_P(RestoreTest, BringsBackTheBlurMode) {
    ExpectRestored(NamedCamera("blur"), {{kBlurMode, 3}});
}

INSTANTIATE_TEST_SUITE_P(Controls, RestoreTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "HardwareKey" : "SoftwareKey"; });

}  // namespace
}  // namespace cvdmft::test
