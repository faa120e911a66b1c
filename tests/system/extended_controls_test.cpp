// What the extended camera controls send to the camera, keep and complete.
#include <future>

#include "support/control_client.h"
#include "support/footprint.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// The recorded writes name these controls, which the camera receives. The ones with names ending
// in Mode are what a client sets, so a test pairs a SET of kTorchMode, say, with the write to
// kTorch that it should cause.
constexpr Control kAeLock = UnitControl(CRV_EXT_AE_LOCK_CTL);
constexpr Control kAwbLock = UnitControl(CRV_EXT_AWB_LOCK_CTL);
constexpr Control kAfLock = UnitControl(CRV_EXT_AF_LOCK_CTL);
constexpr Control kTorch = UnitControl(CRV_EXT_LED_TORCH_CTL);
constexpr Control kFlash = UnitControl(CRV_EXT_LED_FLASH_CTL);
constexpr Control kIso = UnitControl(CRV_EXT_ISO_CTL);
constexpr Control kScene = UnitControl(CRV_EXT_PHOTO_SCENEMODE_CTL);
constexpr Control kStatus = UnitControl(CRV_EXT_3ASTS_CTL);
constexpr Control kRegion = UnitControl(CRV_EXT_ROI_CTL);

// Bits of the 64-bit flags field. The last is built from a uint64_t because shifting a plain int
// by 55 would be undefined.
constexpr uint64_t kContinuous = 0x100;
constexpr uint64_t kInfinity = 0x80000;
constexpr uint64_t kManualScene = uint64_t{1} << 55;

// One SET with the writes, the result and the completion event it should lead to. The defaults
// describe a SET that succeeds and completes, so a case spells out only what differs.
struct SetCase {
    Extended payload;
    Writes writes;
    HRESULT hr = S_OK;
    // Independent of hr: an exposure outside the range answers E_FAIL and still completes, while a
    // flash SET answers S_OK and does not.
    bool completes = true;
};

// Sends extended controls through the client's interface and compares three things: the answer,
// the writes the fake camera recorded and the completion event. The cases of one ExpectSets call
// run in order against the same open camera, so a lock or value left by one case shapes the writes
// of the next. Reordering cases therefore changes what they should expect.
class ExtendedControlsTest : public SystemTest {
protected:
    void SetUp() override { Open(NamedCamera("plain").ListedIn("iso_control")); }

    HRESULT SetExtended(Control control, Extended payload) { return Ask(control, kSet, payload).hr; }

    // Version and result start out wrong, at 0 and 7, so that reading 1 and 0 afterwards proves
    // the answer filled them in.
    Extended GetExtended(Control control) {
        Extended payload{.version = 0, .result = 7};
        EXPECT_EQ(Ask(control, kGet, payload).hr, S_OK);
        EXPECT_EQ(payload.version, 1u);
        EXPECT_EQ(payload.result, 0u);
        return payload;
    }

    // The record and the event are emptied before each SET, so whatever is seen afterwards belongs
    // to that case alone. try_emplace subscribes on the first call for a control and finds the
    // same subscription again on later ones.
    void ExpectSets(Control control, const std::vector<SetCase>& cases) {
        // Only a control's first subscriber is told, so each test has one.
        Completion& completion = m_completions.try_emplace(control.id, controls(), control).first->second;
        for (const SetCase& expected : cases) {
            // The index comes from the element's address, so the loop has to bind by reference; a
            // copy would lie outside the vector.
            SCOPED_TRACE(testing::Message() << "case " << &expected - cases.data());
            camera().ClearRecord();
            completion.Take();
            EXPECT_EQ(SetExtended(control, expected.payload), expected.hr);
            EXPECT_EQ(TakeWrites(camera()), expected.writes);
            EXPECT_EQ(completion.Take(), expected.completes);
        }
    }

    // The control must exist in the model's extended unit, since at() throws for a missing id.
    void EditUnit(Control control, const std::function<void(ExtensionControl&)>& change) {
        camera().Edit([&](CameraState& state) { change(state.extendedUnit->at(control.id)); });
    }

    // The byte order is exposure, focus, white balance, which differs from the order in which some
    // tests set the modes.
    void ReportStatus(uint8_t exposure, uint8_t focus, uint8_t whiteBalance) {
        EditUnit(kStatus, [&](ExtensionControl& status) { status.value = {exposure, focus, whiteBalance, 0}; });
    }

private:
    // Keyed by control id and kept until the fixture goes, because a second subscriber to the same
    // control would hear nothing.
    std::map<ULONG, Completion> m_completions;
};

// The camera's range is 2^-11 to 2^-2 seconds.
TEST_F(ExtendedControlsTest, ExposureIsSentAsAnExponent) {
    // Values count units of 100 ns and are rounded up to a power of two. 156250 is 15.625 ms,
    // exactly 2^-6 s, so -6 is sent; one unit more gives -5. Only the low 32 bits count, which is
    // why 0x1'0000'0000 + 4000 acts like 4000. Without flags the value 0 is not checked against
    // the range. 3999 and 2500001 lie just outside it.
    ExpectSets(kExposureMode,
               {{{.flags = kManual, .value = 156250}, {{kAeLock, 0}, {kExposure, -6, kManual}}},
                {{.flags = kManual, .value = 156251}, {{kAeLock, 0}, {kExposure, -5, kManual}}},
                {{.flags = kManual, .value = 4000}, {{kAeLock, 0}, {kExposure, -11, kManual}}},
                {{.flags = kManual, .value = 0x1'0000'0000 + 4000}, {{kAeLock, 0}, {kExposure, -11, kManual}}},
                {{.flags = 0, .value = 0}, {{kAeLock, 0}, {kExposure, -11, kManual}}},
                {{.flags = kAuto}, {{kAeLock, 0}, {kExposure, 0, kAuto}}},
                {{.flags = kAuto | kLock}, {{kExposure, 0, kAuto}}},
                {{.flags = kLock}, {{kAeLock, 1}}},
                {{.flags = kManual, .value = 3999}, {}, E_FAIL},
                {{.flags = kManual, .value = 2500001}, {}, E_FAIL},
                {{.flags = kManual | kAuto, .value = 156250}, {}, E_INVALIDARG, false}});
    // The last accepted SET was the lock, so the three refused ones after it left the stored flags
    // alone.
    EXPECT_EQ(Stored(L"EXT_EXPOSURE"), kLock);
}

TEST_F(ExtendedControlsTest, ExposureTimeIsReadFromTheCameraOnce) {
    const Extended first = GetExtended(kExposureMode);
    EXPECT_EQ(first.capability, 0x8000000000000007);
    EXPECT_EQ(first.flags, kAuto);
    // The limits are the powers of two cut down to the step of 1000: 2^-11 s is 4882 units and
    // becomes 4000, while 2^-2 s is exactly 2500000.
    EXPECT_THAT((std::array{first.minimum, first.maximum, first.step}), ElementsAre(4000, 2500000, 1000));
    // 2^-6 s is 156250 units, which the step of 1000 cuts to 156000.
    EXPECT_EQ(first.value, 156000u);

    // The camera is changed behind the transform's back. An exponent of -3 would be 1250000 units,
    // so the unchanged answer shows that the first reading was kept.
    camera().Edit([](CameraState& state) { state.cameraControls.at(kExposure.id).value = -3; });
    EXPECT_EQ(GetExtended(kExposureMode).value, 156000u);
}

TEST_F(ExtendedControlsTest, FocusFollowsItsFlags) {
    // 123 is cut to 120 by the focus step. Infinity goes out as a manual position although the
    // automatic flag is set. A lock first lifts the old lock, moves the lens and then locks,
    // because the new position has to be reached before it is held. Single and continuous
    // autofocus differ in the value sent, 0 against 1.
    ExpectSets(kFocusMode, {{{.flags = kManual, .value = 123}, {{kAfLock, 0}, {kFocus, 120, kManual}}},
                            {{.flags = kAuto | kInfinity, .value = 250}, {{kFocus, 250, kManual}}},
                            {{.flags = kAuto | kLock}, {{kAfLock, 0}, {kFocus, 0, kAuto}}},
                            {{.flags = kLock, .value = 50}, {{kAfLock, 0}, {kFocus, 50, kManual}, {kAfLock, 1}}},
                            {{.flags = 0, .value = 10}, {{kAfLock, 0}, {kFocus, 10, kManual}}},
                            {{.flags = kContinuous}, {{kAfLock, 0}, {kFocus, 1, kAuto}}},
                            {{.flags = kManual, .value = 251}, {}, E_INVALIDARG, false},
                            {{.flags = kManual | kContinuous}, {}, E_INVALIDARG, false},
                            {{.flags = kAuto | kContinuous}, {}, E_INVALIDARG, false}});
    const Extended answer = GetExtended(kFocusMode);
    EXPECT_EQ(answer.capability, 0xC0000000000C0107);
    EXPECT_EQ(answer.flags, kContinuous);
    // The position of the last manual-style SET, 10, outlives the continuous mode that followed
    // and the refused 251.
    EXPECT_EQ(answer.value, 10u);
    EXPECT_EQ(Stored(L"EXT_FOCUSMODE"), kContinuous);
}

// Catches a client left waiting for ever, and a lock that is lifted while the camera is still converging.
TEST_F(ExtendedControlsTest, AutomaticModesCompleteEvenIfTheCameraNeverSettles) {
    // The status stays like this through all three ExpectSets calls below, so none of the
    // automatic modes sees its control settle.
    ReportStatus(0, 3, 0);
    // The same SET twice: the first lifts the focus lock, while the second finds the camera still
    // searching and leaves the lock out.
    ExpectSets(kFocusMode,
               {{{.flags = kAuto}, {{kAfLock, 0}, {kFocus, 0, kAuto}}}, {{.flags = kAuto}, {{kFocus, 0, kAuto}}}});
    ExpectSets(kExposureMode, {{{.flags = kAuto}, {{kExposure, 0, kAuto}}}});
    ExpectSets(kWhiteBalanceMode, {{{.flags = kAuto}, {{kAwbLock, 0}, {kWhiteBalance, 0, kAuto}}}});

    SetExtended(kExposureMode, {.flags = kAuto});
    // Five readings of the status are the limit, after which the SET returns without having seen
    // the exposure settle.
    EXPECT_EQ(camera().Requests(Gets(kStatus)).size(), 5u);
    // White balance alone now reports 1, and a single reading is then enough to end the wait.
    ReportStatus(0, 0, 1);
    camera().ClearRecord();
    SetExtended(kWhiteBalanceMode, {.flags = kAuto});
    EXPECT_EQ(camera().Requests(Gets(kStatus)).size(), 1u);
}

TEST_F(ExtendedControlsTest, WhiteBalanceTakesTemperaturesAndPresets) {
    // Builds a manual case that succeeds: unlock first, then the temperature in kelvin that the
    // mode and value stand for.
    const auto manual = [](ULONG mode, uint64_t value, int64_t kelvin) {
        return SetCase{{.flags = kManual, .mode = mode, .value = value},
                       {{kAwbLock, 0}, {kWhiteBalance, kelvin, kManual}}};
    };
    // In mode 1 the value is the temperature itself; in mode 2 it is a preset number that is
    // translated, such as 9 to 4200. The lock then sends that 4200 again between unlocking and
    // locking. A SET without flags writes nothing. 4515 fails for not being a multiple of 10 and
    // 6510 for exceeding 6500. Unlike exposure and focus, refused cases here complete even with
    // E_INVALIDARG.
    ExpectSets(kWhiteBalanceMode,
               {manual(1, 4510, 4510),
                manual(2, 1, 6500),
                manual(2, 2, 5500),
                manual(2, 4, 4000),
                manual(2, 5, 3000),
                manual(2, 6, 2800),
                manual(2, 9, 4200),
                {{.flags = kLock, .mode = 1}, {{kAwbLock, 0}, {kWhiteBalance, 4200, kLock}, {kAwbLock, 1}}},
                {{.flags = 0, .mode = 1}, {}},
                manual(2, 3, 4400),
                {{.flags = kManual, .mode = 1, .value = 4515}, {}, E_FAIL},
                {{.flags = kManual, .mode = 1, .value = 6510}, {}, E_FAIL},
                {{.flags = kManual, .mode = 3, .value = 4500}, {}, E_INVALIDARG},
                {{.flags = kManual | kLock, .mode = 1, .value = 4500}, {}, E_INVALIDARG}});
    EXPECT_EQ(Stored(L"EXT_WB"), kManual);
    // The mode sits in the upper 32 bits and the value in the lower: mode 2, preset 3.
    EXPECT_EQ(Stored(L"EXT_PHOTOMODE"), 0x2'0000'0003u);
    const Extended answer = GetExtended(kWhiteBalanceMode);
    EXPECT_EQ(answer.mode, 2u);
    // The answer carries the preset number the client sent, not the 4400 kelvin that went to the
    // camera.
    EXPECT_EQ(answer.value, 3u);
    EXPECT_THAT((std::array{answer.minimum, answer.maximum, answer.step}), ElementsAre(2800, 6500, 10));
}

// Catches the mode of an automatic, locked or flag-less SET being kept and stored: applications send 0 there, and
// every GET was refused until the next manual SET.
TEST_F(ExtendedControlsTest, OnlyAManualWhiteBalanceChangesTheMode) {
    // Mode 1 in the upper half and 4510 in the lower; the shift binds tighter than the bitwise or.
    constexpr uint64_t kStored = uint64_t{1} << 32 | 4510;
    SetExtended(kWhiteBalanceMode, {.flags = kManual, .mode = 1, .value = 4510});
    // Each SET sends mode 0 and value 0. With the first three flags both are ignored, and with the
    // manual flag mode 0 is refused, so mode 1 and 4510 must survive all four rounds.
    for (const ULONG flags : {kAuto, kLock, ULONG{0}, kManual}) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(SetExtended(kWhiteBalanceMode, {.flags = flags, .mode = 0, .value = 0}),
                  flags == kManual ? E_INVALIDARG : S_OK);
        const Extended answer = GetExtended(kWhiteBalanceMode);
        EXPECT_EQ(answer.mode, 1u);
        EXPECT_EQ(answer.value, 4510u);
        EXPECT_EQ(Stored(L"EXT_PHOTOMODE"), kStored);
    }
}

// Catches a manual white balance that names its mode before it has unlocked the automatic one, so that the trace
// tells the steps in another order than they happened.
TEST_F(ExtendedControlsTest, AManualWhiteBalanceNamesItsModeOnceUnlocked) {
    const std::string unlock = "<DMFT> AWBLockCB hr = 0x00000000\n";
    const std::string temperature = "KSCAMERA_EXTENDEDPROP_WHITEBALANCE_TEMPERATURE\n";
    const std::string preset = "KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET\n";
    // The third case is refused because 4515 is off the step of 10. Its mode is named, but no
    // unlock line may appear, as nothing was unlocked.
    const std::tuple<ULONG, uint64_t, HRESULT, std::vector<std::string>> cases[] = {
        {1, 4510, S_OK, {unlock, temperature}},
        {2, 3, S_OK, {unlock, preset, "KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET 3 4400 \n"}},
        {1, 4515, E_FAIL, {temperature}},
    };
    for (const auto& [mode, value, hr, lines] : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", value " << value);
        trace.Clear();
        EXPECT_EQ(SetExtended(kWhiteBalanceMode, {.flags = kManual, .mode = mode, .value = value}), hr);
        std::vector<std::string> seen;
        for (const std::string& line : trace.Lines()) {
            // Keeps the lines about unlocking and about the mode, in the order they were traced,
            // so the comparison below checks order as well as presence.
            if (line.find("WHITEBALANCE_") != std::string::npos || line.find("AWBLockCB") != std::string::npos) {
                seen.push_back(line);
            }
        }
        EXPECT_EQ(seen, lines);
    }
}

TEST_F(ExtendedControlsTest, FlashPowerRoundsDownAndTorchPowerUp) {
    // For the lights the mode field carries the power in percent. A successful SET raises no
    // completion event.
    const auto light = [](uint64_t flags, ULONG power, Write write) {
        return SetCase{{.flags = flags, .mode = power}, {write}, S_OK, false};
    };
    const SetCase overpowered{{.flags = 1, .mode = 101}, {}, E_INVALIDARG, false};
    // The high byte of the step belongs to the power, so flash power now moves in steps of 0x20.
    EditUnit(kFlash, [](ExtensionControl& flash) { flash.step = {1, 0x20}; });
    // The power goes into the high byte and the low byte switches the light on. 100 is 0x64 and
    // drops to 0x60, giving 0x6001. 10 lies below the first step and is raised to 0x20 instead of
    // going out as 0.
    ExpectSets(kFlashMode, {light(0, 50, {kFlash, 0}), light(0x5, 50, {kFlash, 4}), light(1, 100, {kFlash, 0x6001}),
                            light(2, 10, {kFlash, 0x2001}), overpowered});
    // The torch goes to the next step above even from a value that is on a step: 20 and 25 both
    // become 30, or 0x1E. 95 becomes 100, and 100 stays because it is the maximum.
    ExpectSets(kTorchMode, {light(0, 50, {kTorch, 0}), light(1, 20, {kTorch, 0x1E01}), light(2, 25, {kTorch, 0x1E01}),
                            light(1, 100, {kTorch, 0x6401}), light(1, 95, {kTorch, 0x6401}), overpowered});

    const Extended flash = GetExtended(kFlashMode);
    // The powers read back are those the client asked for, 10 and below 95, not the rounded ones
    // sent to the camera. The refused 101 that ended each list left no mark.
    EXPECT_THAT((std::array<uint64_t, 3>{flash.capability, flash.flags, flash.mode}), ElementsAre(0x3F, 0x23, 10));
    const Extended torch = GetExtended(kTorchMode);
    EXPECT_THAT((std::array<uint64_t, 3>{torch.capability, torch.flags, torch.mode}), ElementsAre(3, 3, 95));
}

TEST_F(ExtendedControlsTest, SingleFlashNeedsTheManualCaptureControl) {
    CameraModel model = NamedCamera("plain");
    // The control is removed from the model before Open, so this transform starts on a camera that
    // lacks it. Bit 0x20 then disappears from the capability, 0x3F becoming 0x1F.
    model.state.extendedUnit->erase(CRV_EXT_MANUAL_FLASH_CAPTURE);
    Open(model);
    EXPECT_EQ(GetExtended(kFlashMode).capability, 0x1Fu);
}

TEST_F(ExtendedControlsTest, IsoAndSceneAreSentInTheCamerasTerms) {
    // ISO flags go to the camera unchanged, whereas the scene modes below are translated.
    ExpectSets(kIsoMode, {{{.flags = 0}, {{kIso, 0}}}, {{.flags = 0x10}, {{kIso, 0x10}}}});
    EXPECT_EQ(GetExtended(kIsoMode).flags, 0x10u);
    EXPECT_EQ(GetExtended(kIsoMode).capability, 0x80000000000000FF);

    // Scene bits move up by one for the camera, so 0x10 becomes 0x20, and no flags at all becomes
    // bit 0. The manual scene has a bit of its own, 0x8000.
    ExpectSets(kSceneMode, {{{.flags = 0}, {{kScene, 1}}},
                            {{.flags = kManualScene | 2}, {{kScene, 0x8000}}},
                            {{.flags = 0x10}, {{kScene, 0x20}}}});
    EXPECT_EQ(GetExtended(kSceneMode).flags, 0x10u);
    // Reading the mode causes no write while the camera still holds the value that was sent.
    EXPECT_EQ(TakeWrites(camera()), Writes{});

    // The top bit of the camera's mask must not spread, and a camera that fell back is put right.
    EditUnit(kScene, [](ExtensionControl& scene) { scene = {.value = {1, 0}, .maximum = {0x2F, 0x80}}; });
    // The mask 0x802F moves down by one to 0x4017, and bits 55 and 63 are added. Had 0x80 been
    // widened as a signed byte, the bits between would be set too.
    EXPECT_EQ(GetExtended(kSceneMode).capability, 0x8080000000004017);
    // The camera reports 1 although 0x10 was set last, so the GET sends 0x20 again.
    EXPECT_EQ(TakeWrites(camera()), (Writes{{kScene, 0x20}}));
}

TEST_F(ExtendedControlsTest, AStepOfZeroCountsAsOne) {
    // Rounding to a step divides by it, so a zero taken literally could not work. The cases below
    // use values that the usual steps would change or refuse.
    camera().Edit([](CameraState& state) {
        state.cameraControls.at(kExposure.id).step = state.cameraControls.at(kFocus.id).step = 0;
        state.procAmpControls.at(kWhiteBalance.id).step = 0;
        state.extendedUnit->at(kFlash.id).step = state.extendedUnit->at(kTorch.id).step = {0, 0};
    });
    // The exposure step that clients see is 1000 whatever the camera reports.
    EXPECT_EQ(GetExtended(kExposureMode).step, 1000);
    ExpectSets(kFocusMode, {{{.flags = kManual, .value = 123}, {{kAfLock, 0}, {kFocus, 123, kManual}}}});
    ExpectSets(kWhiteBalanceMode,
               {{{.flags = kManual, .mode = 1, .value = 4515}, {{kAwbLock, 0}, {kWhiteBalance, 4515, kManual}}}});
    // With a step of one the flash keeps 33, which is 0x21. The torch below still goes to the next
    // step and sends 34, which is 0x22.
    ExpectSets(kFlashMode, {{{.flags = 1, .mode = 33}, {{kFlash, 0x2101}}, S_OK, false}});
    ExpectSets(kTorchMode, {{{.flags = 1, .mode = 33}, {{kTorch, 0x2201}}, S_OK, false}});
}

TEST_F(ExtendedControlsTest, OnlyFlashAndTorchReportAFailureOfTheCamera) {
    // Reads keep working; just the writes fail, so each control gets as far as sending its value.
    camera().Fail([](const Request& request) { return request.operation == kSet; }, E_ABORT);
    for (const Control control :
         {kExposureMode, kFocusMode, kWhiteBalanceMode, kIsoMode, kSceneMode, kFlashMode, kTorchMode}) {
        const bool isLight = control == kFlashMode || control == kTorchMode;
        // The other five answer S_OK even though the camera refused the write.
        EXPECT_EQ(SetExtended(control, {.flags = kAuto}), isLight ? E_ABORT : S_OK) << control.id;
    }
}

TEST_F(ExtendedControlsTest, AOneShotEventFiresOnceAndOnlyForItsControl) {
    // The first SET goes to another control and must not use up the single shot. The second fires
    // it, and the third finds no registration left.
    Completion scene(controls(), kSceneMode, KSEVENT_TYPE_ONESHOT);
    SetExtended(kIsoMode, {});
    EXPECT_FALSE(scene.Take());
    SetExtended(kSceneMode, {});
    EXPECT_TRUE(scene.Take());
    SetExtended(kSceneMode, {});
    EXPECT_FALSE(scene.Take());
}

// Catches a registration of neither kind that is kept, and one whose copy of the client's handle stays open.
TEST_F(ExtendedControlsTest, AnEventOfNoKindIsAnsweredButNotKept) {
    const UniqueHandle client(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // The flags are 0, neither enabling nor one-shot.
    OwnRequest<KSEVENTDATA> request(KSEVENTSETID_ExtendedCameraControl, kSceneMode.id, 0);
    request.payload.NotificationType = KSEVENTF_EVENT_HANDLE;
    request.payload.EventHandle.Event = client.get();
    std::vector<std::wstring> leaked;
    int round = 0;
    // A real leak shows up in every round, while a handle opened by chance elsewhere does not. One
    // round without new handles is therefore enough to pass, and eight with them fail.
    do {
        const auto before = OpenHandles();
        EXPECT_EQ(controls().KsEvent(&request.property, sizeof(KSEVENT), &request.payload, sizeof(KSEVENTDATA),
                                     &request.bytesReturned),
                  S_OK);
        leaked = HandlesOpenedSince(before);
    } while (!leaked.empty() && ++round < 8);
    EXPECT_THAT(leaked, testing::IsEmpty());
    SetExtended(kSceneMode, {});
    // The timeout of zero just looks at the event. A registration that had been kept would have
    // signalled it during the SET.
    EXPECT_EQ(WaitForSingleObject(client.get(), 0), DWORD{WAIT_TIMEOUT});
}

// Under the hardware key and under the software key.
TEST_F(ExtendedControlsTest, ANewTransformRemembersTheModes) {
    // Each round sets the three modes, opens a new transform without naming a model and reads them
    // back. The answers can then come only from what was stored under the key in question.
    for (const bool hasHardwareKey : {true, false}) {
        SCOPED_TRACE(hasHardwareKey ? "hardware key" : "software key");
        CameraModel model = NamedCamera("plain");
        model.hasHardwareKey = hasHardwareKey;
        Open(model);
        SetExtended(kExposureMode, {.flags = kLock});
        SetExtended(kFocusMode, {.flags = kManual, .value = 100});
        SetExtended(kWhiteBalanceMode, {.flags = kManual, .mode = 1, .value = 4500});
        Open();
        Start();
        EXPECT_EQ(GetExtended(kExposureMode).flags, kLock);
        EXPECT_EQ(GetExtended(kFocusMode).flags, kManual);
        EXPECT_EQ(GetExtended(kWhiteBalanceMode).flags, kManual);
        EXPECT_EQ(GetExtended(kWhiteBalanceMode).value, 4500u);
    }
}

// Left, top, right and bottom as fractions of 2^31: a quarter, an eighth, three quarters and a
// half. On 640 by 480 that is 160, 60, 480 and 240, which the expected records list as top 60,
// left 160, bottom 240, right 480.
constexpr Fractions kCentre{0x20000000, 0x10000000, 0x60000000, 0x40000000};

// The record as the camera receives it: five 16-bit little-endian fields, top before left, with
// the mask of steered controls last.
ByteString Region(int top, int left, int bottom, int right, int autoControls = 0) {
    ByteString bytes;
    for (const int field : {top, left, bottom, right, autoControls}) {
        std::ranges::copy(LittleEndian(field, 2), std::back_inserter(bytes));
    }
    return bytes;
}

// Works on a running stream, because regions are turned into the pixels of its frame. Stream opens
// the camera, starts it and reads the capabilities, in that order; SetRegions then empties the
// record, so DataSet shows the records of the latest SET alone.
class RegionTest : public ExtendedControlsTest {
protected:
    void SetUp() override { Stream(NamedCamera("plain")); }

    // A region steers only the controls whose capabilities were read.
    void Stream(CameraModel model, const VideoType& type = Yuy2()) {
        Open(std::move(model));
        Start(type);
        GetWords(kRoiCaps, 24);
    }

    // The count includes the 8 words of header, which are cut from the result. The filler
    // 0xEEEEEEEE makes a word that was not written stand out from one written as 0.
    Words GetWords(Control control, size_t count) {
        Words words(count, 0xEEEEEEEE);
        EXPECT_EQ(AskWords(controls(), control, kGet, words).hr, S_OK);
        return {words.begin() + 8, words.end()};
    }

    Reply SetRegions(Words words) {
        camera().ClearRecord();
        return AskWords(controls(), kRoiIsp, kSet, words);
    }
};

// Catches records for bits that are not counted, which would run past the size that was asked for.
TEST_F(RegionTest, CapabilitiesListTheCountedControlsOnly) {
    // The first word is the size in bytes with the header: 32, then 16, then 16 for each of three
    // controls make 96.
    EXPECT_EQ(GetWords(kRoiCaps, 24), (Words{96, 3, 0, 0, 12, 1, 3, 0, 11, 1, 3, 0, 13, 1, 3, 0}));
    // Of the bits in 0x1A just 0x08 belongs to the steerable set 0xD, so a single control is
    // counted.
    EditUnit(kRegion, [](ExtensionControl& region) { region.maximum[8] = 0x1A; });
    // 80 bytes were asked for and 64 are used. The last four words are cleared, not left with the
    // filler.
    EXPECT_EQ(GetWords(kRoiCaps, 20), (Words{64, 1, 0, 0, 13, 1, 3, 0, 0, 0, 0, 0}));
    // Without a running stream no control is offered, and the size shrinks to 48.
    Stop();
    EXPECT_EQ(GetWords(kRoiCaps, 12), (Words{48, 0, 0, 0}));
}

TEST_F(RegionTest, TheFirstRegionIsSentInPixelsAndHandsControlsToTheCamera) {
    Completion completion(controls(), kRoiIsp);
    // Focus starts out manual, so its change to automatic below is the work of the region.
    Set(kFocus, 100);
    const Words payload = RoiPayload({kCentre, {0, 0, 0x1000000, 0x1000000}});
    ASSERT_EQ(SetRegions(payload).hr, S_OK);
    // Two records go out: the corners alone, then the same corners with the controls 0xD. The
    // second region does not reach the camera.
    EXPECT_THAT(camera().DataSet(kRegion), ElementsAre(Region(60, 160, 240, 480), Region(60, 160, 240, 480, 0xD)));
    EXPECT_EQ(camera().State().cameraControls.at(kFocus.id).flags, kAuto);
    EXPECT_THAT(camera().ValuesSet(kExposure), testing::IsEmpty()) << "it was automatic already";
    EXPECT_TRUE(completion.Take());

    EXPECT_EQ(GetWords(kRoiIsp, payload.size()), Words(payload.begin() + 8, payload.end()));
    // One word too few for both regions. The answer names the full need: 32 of header, twice 16
    // and two regions of 40 make 144.
    Words shorter(payload.size() - 1);
    const Reply reply = AskWords(controls(), kRoiIsp, kGet, shorter);
    EXPECT_EQ(reply.hr, kMoreData);
    EXPECT_EQ(reply.bytesReturned, 144u);

    // A camera that cannot tell its white balance fails the SET, and then no completion is raised.
    camera().Fail(Gets(kWhiteBalance), E_ABORT);
    EXPECT_EQ(SetRegions(payload).hr, E_ABORT);
    EXPECT_FALSE(completion.Take());
}

TEST_F(RegionTest, NoRegionMeansTheWholeFrame) {
    const Words noControls{1, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0};
    const Words inverted = RoiPayload({{0x40000000, 0, 0x20000000, 0x40000000}});
    // Four ways to name no usable region: no control at all, a control without regions, a region
    // about one pixel wide and high, and one whose left edge lies beyond its right.
    for (const Words& payload : {noControls, RoiPayload({}), RoiPayload({{0, 0, 0x480000, 0x480000}}), inverted}) {
        EXPECT_EQ(SetRegions(payload).hr, S_OK);
        EXPECT_THAT(camera().DataSet(kRegion), ElementsAre(Region(0, 0, 479, 639)));
    }

    // A module on both lists gets the extent itself instead of the last row and column, 960 and
    // not 959, and a height padded from 540 to 544.
    Stream(NamedCamera("plain").ListedIn("roi_full_extent").ListedIn("roi_padded_height").WithTypes({Yuy2(960, 540)}),
           Yuy2(960, 540));
    SetRegions(noControls);
    EXPECT_THAT(camera().DataSet(kRegion), ElementsAre(Region(0, 0, 544, 960)));
}

// Catches negative corners reaching the camera, and a region wholly outside the frame steering its controls.
TEST_F(RegionTest, ARegionIsClampedToTheFrame) {
    const ByteString wholeFrame = Region(0, 0, 479, 639);
    // The fractions are signed, so 0xC0000000 and 0x80000000 are negative. A negative left or top
    // becomes 0. When both far corners are negative, or right is 0xFFFFFFFF, which is -1 and lies
    // left of the left edge, nothing remains and the whole frame is sent.
    const std::pair<Fractions, std::vector<ByteString>> cases[] = {
        {{0xC0000000, 0x10000000, 0x60000000, 0x40000000}, {Region(60, 0, 240, 480), Region(60, 0, 240, 480, 0xD)}},
        {{0x20000000, 0x80000000, 0x60000000, 0x40000000}, {Region(0, 160, 240, 480), Region(0, 160, 240, 480, 0xD)}},
        {{0x80000000, 0x80000000, 0xC0000000, 0xC0000000}, {wholeFrame}},
        {{0x20000000, 0x10000000, 0xFFFFFFFF, 0x40000000}, {wholeFrame}},
    };
    for (const auto& [fractions, records] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << fractions[0] << " " << fractions[1] << " " << fractions[2] << " "
                                        << fractions[3]);
        // An earlier case may have handed focus to the camera, so it is made manual again before
        // each one.
        ASSERT_EQ(Set(kFocus, 100), S_OK);
        EXPECT_EQ(SetRegions(RoiPayload({fractions})).hr, S_OK);
        EXPECT_EQ(camera().DataSet(kRegion), records);
        // A second record, the one with controls, goes out only for a region that is really used.
        const bool steers = records.size() > 1;
        EXPECT_EQ(camera().State().cameraControls.at(kFocus.id).flags, steers ? kAuto : kManual);
    }
}

// 0x06666667 regions of 40 bytes wrap round to 24 bytes in 32 bits.
TEST_F(RegionTest, SizesAndCountsAreNotBelieved) {
    // Word 8 is the size, 9 the number of controls and 13 the number of regions. One region needs
    // 32 + 72 = 104 bytes: claiming 71 still asks for 104, and claiming 73 asks for 105. A second
    // region raises it to 144. Needs beyond 32 bits are answered with 0xFFFFFFFF.
    const std::tuple<size_t, uint32_t, ULONG> lies[] = {
        {8, 71, 104},         {8, 73, 105}, {8, 0xFFFFFFFF, 0xFFFFFFFF},
        {9, 0xFFFFFFFF, 120}, {13, 2, 144}, {13, 0x06666667, 0xFFFFFFFF}};
    for (const auto& [index, lie, needed] : lies) {
        Words payload = RoiPayload({kCentre});
        payload[index] = lie;
        const Reply reply = SetRegions(payload);
        EXPECT_EQ(reply.hr, kMoreData) << index << ": " << lie;
        EXPECT_EQ(reply.bytesReturned, needed);
        EXPECT_EQ(TakeWrites(camera()), Writes{});
    }
    // None of the refused payloads was kept, so the answer is still an empty list of 16 bytes.
    EXPECT_EQ(GetWords(kRoiIsp, 12), (Words{16, 0, 0, 0}));
}

TEST_F(RegionTest, ManualExposureOfAListedModuleIsLeftAlone) {
    Stream(NamedCamera("plain").ListedIn("manual_exposure_extended"));
    SetExtended(kExposureMode, {.flags = kManual, .value = 156250});
    SetRegions(RoiPayload({kCentre}));
    // Bit 0x01, the exposure, is missing from the mask, so 0xD becomes 0xC.
    EXPECT_EQ(camera().DataSet(kRegion).at(1), Region(60, 160, 240, 480, 0xC));
    EXPECT_EQ(camera().State().cameraControls.at(kExposure.id).flags, kManual);

    // A locked exposure is not a manual one, and the region may steer it again.
    SetExtended(kExposureMode, {.flags = kLock});
    SetRegions(RoiPayload({kCentre}));
    EXPECT_EQ(camera().DataSet(kRegion).at(1), Region(60, 160, 240, 480, 0xD));
}

TEST_F(RegionTest, TheFocusStateWaitsOnceForEachRegion) {
    clock.ShortenWaits(20);
    // Pairs a focus status with the readings that both GETs below make together. Statuses 0 and 2
    // use up the whole wait, and the second GET must not start it again, or the count would be far
    // higher.
    const std::pair<uint8_t, size_t> readingsByStatus[] = {{1, 2}, {4, 1}, {0, 22}, {2, 22}};
    for (const auto& [status, readings] : readingsByStatus) {
        ReportStatus(1, status, 1);
        // A new region for each status arms the wait afresh.
        SetRegions(RoiPayload({kCentre}));
        EXPECT_EQ(GetExtended(kFocusState).flags, 3u);
        EXPECT_EQ(GetExtended(kFocusState).flags, 3u);
        EXPECT_EQ(camera().Requests(Gets(kStatus)).size(), readings) << int{status};
    }
}

// Every frame of this camera sends the denoise control, and so needs the lock that the poll runs under.
TEST_F(RegionTest, FramesFlowWhileTheFocusStateWaits) {
    Stream(NamedCamera("plain").WithProfile(KESTRA_SHANGHAI_CLASS));
    const Frame frame = SceneFrame();
    Process(frame);
    ReportStatus(1, 0, 1);
    SetRegions(RoiPayload({kCentre}));
    auto poll = std::async(std::launch::async, [this] { return GetExtended(kFocusState).flags; });
    // The poll must have read the status at least once before the frame is sent; otherwise the
    // frame could pass before the wait begins and prove nothing.
    ASSERT_TRUE(camera().WaitFor(Gets(kStatus)));

    Process(frame);
    // Sent after the frame has come out, this lets the poll end by itself instead of by its time
    // limit.
    ReportStatus(1, 1, 1);
    EXPECT_EQ(poll.get(), 3u);
    EXPECT_FALSE(trace.Has("timeout for focus ready")) << "the frame came out only when the poll had given up";
}

}  // namespace
}  // namespace cvdmft::test
