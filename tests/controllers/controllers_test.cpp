// What the controllers offer but their transform never asks for.
#include "controllers/ir_controller.h"
#include "controllers/rgb_controller.h"
#include "support/bare_transform.h"
#include "support/control_client.h"
#include "support/unit_test.h"

namespace cvdmft::test {
namespace {

class ControllersTest : public UnitTest {
protected:
    Camera camera{NamedCamera("plain").WithStream(PINNAME_VIDEO_PREVIEW)};
    BareTransform transform{camera};
    ControllerHost host{transform, transform};
    StreamCounts counts;
};

// Catches a control that counts as changed at a default other than 0, or one of another set.
TEST_F(ControllersTest, TheMaskHasTheCameraControlsThatLeftTheirDefault) {
    transform.state.profile.customerClass = KESTRA_JAPAN_CLASS;
    RGBController controller(camera.Source(), host);
    ASSERT_EQ(controller.InitPins(counts), S_OK);
    controller.SetClassicControl(kColorEnable.set, kColorEnable.id, {0});
    EXPECT_EQ(controller.GetChangedCameraControlMask(), 0u);

    controller.SetClassicControl(kZoom.set, kZoom.id, {200});
    controller.SetClassicControl(kPrivacy.set, kPrivacy.id, {1});
    EXPECT_EQ(controller.GetChangedCameraControlMask(), 0x108u);
    controller.ClosePins();
}

// Catches the pins of another input, or the excluded one, being counted.
TEST_F(ControllersTest, TellsTheStateOfThePinsThatAnInputFeeds) {
    RGBController controller(camera.Source(), host);
    ASSERT_EQ(controller.InitPins(counts), S_OK);
    const auto pausedRunningActive = [&](DWORD input, DWORD excluded) {
        ConnectedPinStatus status{true, true, true};
        controller.GetConnectOutPinStatus(input, excluded, status);
        return std::array{status.anyPaused, status.anyRunning, status.anyActive};
    };
    controller.GetOutPin(0)->SetState(DeviceStreamState_Run);
    controller.GetOutPin(1)->SetState(DeviceStreamState_Pause);
    EXPECT_EQ(pausedRunningActive(0, 1), (std::array{false, true, true}));
    EXPECT_EQ(pausedRunningActive(1, 0), (std::array{false, false, false})) << "a paused pin reports a stop";
    EXPECT_EQ(pausedRunningActive(0, 0), (std::array{false, false, false}));
    EXPECT_EQ(pausedRunningActive(9, 0), (std::array{true, true, true})) << "left alone";
    controller.ClosePins();
}

// Catches a mode that applications are not told of.
TEST_F(ControllersTest, TheFaceAuthenticationModeCanBeSetFromWithin) {
    IRController controller(camera.Source(), host);
    controller.SetMode(2);
    OwnRequest<Extended> request(KSPROPERTYSETID_ExtendedCameraControl, 35, kGet);
    EXPECT_EQ(controller.KsProperty(request.View()), S_OK);
    EXPECT_EQ(request.payload.flags, 2u);
}

// Catches a remapped property that starts from another default, or is listed though it cannot be mapped.
TEST_F(ControllersTest, ListsARemappedPropertyOnlyIfItCanBeMapped) {
    PropertyList properties(transform, {});
    EXPECT_EQ(properties.GetLegacyPropertyRemap(kBrightness.set, kBrightness.id, {5, 5, 5, 1}), nullptr);
    EXPECT_EQ(properties.Find(kBrightness.set, kBrightness.id), nullptr);

    const CLegacyProperty* added = properties.GetLegacyPropertyRemap(kBrightness.set, kBrightness.id, {0, 10, 7, 1});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(properties.Find(kBrightness.set, kBrightness.id), added);
    EXPECT_EQ(added->GetCurrentValue().value, 7);
}

}  // namespace
}  // namespace cvdmft::test
