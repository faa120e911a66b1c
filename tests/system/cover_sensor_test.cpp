// The shutter and the palm, through the DLL.
#include <random>

#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr Control kCoverSensor = UnitControl(CRV_EXT_COVER_MODE_CTL);
constexpr Control kLed = UnitControl(CRV_EXT_LED_FLASH_CTL);
constexpr VideoType kType = Yuy2(320, 240);

enum class Form { Ecp, Control };

class CoverTest : public SystemTest {
protected:
    CoverTest() { clock.ShortenWaits(20); }

    void Begin(Form form, CameraModel model = NamedCamera("privacy")) {
        Plug(std::move(model));
        StoreDword(L"DebugECP", form == Form::Control);
        Open();
        Start(kType);
        ASSERT_TRUE(IsLive());
    }

    bool IsLive(DWORD stream = 0) {
        const Frame frame = SceneFrame(0, stream);
        return LumaDifference(Process(frame, stream), frame) < 5;
    }

    // Of three readings the second began after this call and has been acted on.
    void AwaitPoll() {
        const int readings = static_cast<int>(camera().Requests(Gets(kCoverSensor)).size());
        ASSERT_TRUE(camera().WaitFor(Gets(kCoverSensor), readings + 3));
    }

    void MoveShutter(bool closed) {
        camera().SetShutterClosed(closed);
        AwaitPoll();
    }

    bool IsShutterClosed() { return (camera().State().extendedUnit->at(CRV_EXT_COVER_MODE_CTL).value[0] & 2) != 0; }

    std::string StoredText(const wchar_t* name) {
        const std::wstring text = ReadRegistrySZ(Settings(), name).value_or(L"");
        return {text.begin(), text.end()};
    }
};

class CoverFormTest : public CoverTest, public testing::WithParamInterface<Form> {};

INSTANTIATE_TEST_SUITE_P(, CoverFormTest, testing::Values(Form::Ecp, Form::Control),
                         [](const auto& info) { return info.param == Form::Ecp ? "Ecp" : "Control"; });

// Catches a shutter that blanks the picture, or shows anything but the privacy picture.
TEST_P(CoverFormTest, ShutterSwitchesThePictureAndTheStoredState) {
    Begin(GetParam());
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    const ByteString privacyPicture = Process(SceneFrame()).bytes;
    ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    for (const bool closed : {true, false}) {
        MoveShutter(closed);
        EXPECT_EQ(IsLive(), !closed);
        EXPECT_EQ(Process(SceneFrame()).bytes == privacyPicture, closed);
        EXPECT_EQ(Get(kPrivacy), closed && GetParam() == Form::Control);
        EXPECT_EQ(Stored(L"PrivacyState"), closed);
        EXPECT_EQ(Stored(L"LastShutterOnMode"), closed);
        EXPECT_THAT(StoredText(closed ? L"Shutter On" : L"Shutter Off"), MatchesRegex(R"(\d\d:\d\d:\d\d)"));
    }
}

TEST_P(CoverFormTest, EachPalmTogglesTheControl) {
    Begin(GetParam());
    StoreDword(L"PrivacyMode", 1);
    MoveShutter(true);
    EXPECT_EQ(Stored(L"PrivacyState"), 0u) << "the shutter does not count in this mode";
    for (const bool on : {true, false}) {
        camera().ShowPalm();
        AwaitPoll();
        EXPECT_EQ(Get(kPrivacy), on);
        EXPECT_EQ(IsLive(), !on);
        EXPECT_NE(StoredText(on ? L"Palm On" : L"Palm Off"), "");
    }
}

// Catches a failed read that counts as an open shutter.
TEST_P(CoverFormTest, AFailingSensorChangesNothing) {
    Begin(GetParam());
    MoveShutter(true);
    camera().Fail(Gets(kCoverSensor));
    MoveShutter(false);
    EXPECT_FALSE(IsLive());
    Stop();
    Start(kType);
    EXPECT_FALSE(IsLive());
    EXPECT_EQ(Stored(L"LastShutterOnMode"), 1u);

    camera().Mend();
    AwaitPoll();
    EXPECT_TRUE(IsLive());
}

// Catches a change that reaches only the pin whose thread saw it first, or no pin that starts later.
TEST_P(CoverFormTest, EveryPinFollowsTheShutter) {
    Begin(GetParam(), NamedCamera("privacy").WithStream(PINNAME_VIDEO_PREVIEW, {kType}));
    MoveShutter(true);
    Start(kType, 1);
    EXPECT_FALSE(IsLive(1));
    for (const bool closed : {false, true, false}) {
        MoveShutter(closed);
        EXPECT_EQ(IsLive(0), !closed);
        EXPECT_EQ(IsLive(1), !closed);
    }
}

// Catches any order of events in which the shutter and the user undo each other's privacy, a restart lets a first
// live frame through, or the privacy picture sticks.
TEST_P(CoverFormTest, ThePictureIsLiveExactlyWhenShutterAndUserAllowIt) {
    Begin(GetParam());
    trace.Disable();
    std::mt19937 random(6);
    std::string history;
    bool userPrivacy = false;
    for (int round = 0; round < 150; ++round) {
        const unsigned choice = random() % 8;
        const bool restarts = choice < 3;
        if (restarts) {
            history += choice == 0 ? " reopen" : " stop";
            choice == 0 ? Open() : Stop();
        }
        bool shutterMoved = false;
        for (unsigned events = 1 + random() % 2; events > 0; --events) {
            if (random() % 2 == 0) {
                camera().SetShutterClosed(!IsShutterClosed());
                shutterMoved = true;
                history += IsShutterClosed() ? " close" : " open";
            } else {
                userPrivacy = random() % 2 == 0;
                ASSERT_EQ(Set(kPrivacy, userPrivacy), S_OK);
                history += userPrivacy ? " on" : " off";
            }
        }
        if (restarts) {
            Start(kType);
        } else if (shutterMoved) {
            AwaitPoll();
        }
        history += ";";
        ASSERT_EQ(IsLive(), !IsShutterClosed() && !userPrivacy) << history;
        AwaitPoll();
        ASSERT_EQ(IsLive(), !IsShutterClosed() && !userPrivacy) << history << " (after a poll)";
        camera().ClearRecord();
    }
}

// Catches a picture that sticks, or a live one behind a closed shutter, when the watch is switched off meanwhile.
TEST_F(CoverTest, SwitchedOffItOnlyWaitsForTheShutterToOpen) {
    Begin(Form::Ecp);
    MoveShutter(true);
    StoreDword(L"PrivacyStatus", 0);
    AwaitPoll();
    EXPECT_FALSE(IsLive());
    camera().SetShutterClosed(false);
    EXPECT_TRUE(Eventually([&] { return IsLive(); }));

    camera().SetShutterClosed(true);
    trace.Clear();
    ASSERT_TRUE(trace.WaitFor("privacy status disable 0", 3));
    EXPECT_TRUE(IsLive());
}

// Also catches a region of -1 by -1 when no frame has gone to the face thread.
TEST_F(CoverTest, ClosingSendsTheWholeFrameAsTheRegionOnce) {
    Plug(NamedCamera("privacy").WithProfile(KESTRA_JAPAN_CLASS));
    StoreDword(L"EnableFaceAE", 0);
    Begin(Form::Ecp, camera().Model());
    camera().ClearRecord();
    MoveShutter(true);
    EXPECT_THAT(camera().DataSet(UnitControl(CRV_EXT_ROI_CTL)),
                ElementsAre(ElementsAre(0, 0, 0, 0, 239, 0, 319 % 256, 319 / 256, 0x0D, 0)));
}

TEST_F(CoverTest, AnApplicationsPrivacyDarkensTheLedAndThenHandsBackToTheShutter) {
    Begin(Form::Ecp);
    ASSERT_EQ(Set(kPrivacy, 1), S_OK);
    ASSERT_TRUE(camera().WaitFor(Sets(kLed, 0)));
    MoveShutter(true);
    EXPECT_EQ(Stored(L"PrivacyMode"), 3u);

    ASSERT_EQ(Set(kPrivacy, 0), S_OK);
    ASSERT_TRUE(camera().WaitFor(Sets(kLed, 1)));
    AwaitPoll();
    EXPECT_EQ(Stored(L"PrivacyMode"), 2u);
    EXPECT_EQ(Stored(L"PrivacyState"), 1u);
}

// Catches mode 3 forgetting the closed shutter while no application holds privacy, so that the shutter, which has
// not moved, is announced as closing once more when it takes over.
TEST_F(CoverTest, WithoutAnApplicationsPrivacyModeThreeRemembersTheShutter) {
    Begin(Form::Ecp);
    MoveShutter(true);
    ASSERT_EQ(Stored(L"PrivacyState"), 1u);
    camera().ClearRecord();
    StoreDword(L"PrivacyMode", 3);
    ASSERT_TRUE(camera().WaitFor(Sets(kLed, 1)));
    AwaitPoll();
    EXPECT_EQ(Stored(L"PrivacyMode"), 2u);
    EXPECT_EQ(Stored(L"PrivacyState"), 0u);
    EXPECT_FALSE(IsLive());

    MoveShutter(false);
    EXPECT_EQ(Stored(L"PrivacyState"), 0u);
    EXPECT_TRUE(IsLive());
}

TEST_F(CoverTest, ManualExposurePausesTheShutterOnItsModule) {
    Begin(Form::Ecp, NamedCamera("privacy").ListedIn("manual_exposure_classic"));
    ASSERT_EQ(Set(kExposure, -5, kManual), S_OK);
    MoveShutter(true);
    EXPECT_TRUE(IsLive());
    ASSERT_EQ(Set(kExposure, -5, kAuto), S_OK);
    AwaitPoll();
    EXPECT_FALSE(IsLive());

    ASSERT_EQ(Set(kExposure, -5, kManual), S_OK);
    MoveShutter(false);
    EXPECT_TRUE(IsLive()) << "the pause must not keep the privacy picture up";
}

TEST_F(CoverTest, ALatchedSensorIsClearedOnTheListedModules) {
    for (const auto& [list, address] : {std::pair{"cover_status_cd6e", 0xCD6Eu}, {"cover_status_cdc0", 0xCDC0u}}) {
        Begin(Form::Ecp, NamedCamera("privacy").ListedIn(list));
        AwaitPoll();
        EXPECT_THAT(camera().ChipWrites(), IsEmpty());
        camera().Edit([address](CameraState& state) { state.chip.memory[address] = 6; });
        EXPECT_TRUE(camera().WaitFor(ChipWrite{address + 1, 0}));
        EXPECT_TRUE(camera().WaitFor(ChipWrite{address + 2, 0}));
    }
}

TEST_F(CoverTest, IsNotWatchedUnlessPcCameraAndControllerTakePart) {
    std::vector<CameraModel> models(3, NamedCamera("privacy"));
    models[0].biosLists.clear();
    models[1].state.extendedUnit->erase(CRV_EXT_COVER_MODE_CTL);
    models[2].WithProfile(GENERAL_SUBSCRIBER);
    for (const CameraModel& model : models) {
        Begin(Form::Ecp, model);
        Stop();
        EXPECT_THAT(camera().Requests(Gets(kCoverSensor)), IsEmpty());
        EXPECT_FALSE(trace.Has("leave stop privacy thread"));
    }
}

}  // namespace
}  // namespace cvdmft::test
