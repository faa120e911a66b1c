// The property classes and handlers in the ways that no camera's controller uses them.
#include "controls/legacy_property.h"
#include "controls/library/further_handlers.h"
#include "controls/library/legacy_property_remap.h"
#include "processors/custom_properties.h"
#include "support/bare_transform.h"
#include "support/control_client.h"
#include "support/unit_test.h"
#include "transform/cvdmft.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// Keeps the values in the order of the notifications, so a test can see both repeats and gaps.
struct Listener : INotifyPropertyChange {
    void OnPropertyChange(const PropertyChange& change) override { values.push_back(change.value); }

    std::vector<int64_t> values;
};

// Sends a request under the property's own set and id. The payload is copied in and back out, so
// the caller sees what the handler wrote, also after a failure.
template <typename Payload>
HRESULT Handle(BaseProperty& property, ULONG operation, Payload& payload) {
    OwnRequest<Payload> request(property.GetCurrentValue().set, property.GetCurrentValue().id, operation);
    request.payload = payload;
    const HRESULT hr = property.HandleProperty(request.View());
    payload = request.payload;
    return hr;
}

// Gives the value that the request is left with.
LONG Exchange(BaseProperty& property, ULONG operation, LONG value, HRESULT expected = S_OK) {
    ClassicPayload payload{};
    payload.Value = value;
    EXPECT_EQ(Handle(property, operation, payload), expected);
    return payload.Value;
}

class PropertiesTest : public UnitTest {
protected:
    // The callback captures the fixture to count completions, so the property must not outlive the
    // test.
    CExtendedProperty ExtendedProperty(ExtendedPropertyHandler handler) {
        return {KSPROPERTYSETID_ExtendedCameraControl, 0, transform, handler,
                [this](const GUID&, ULONG) { ++completions; }};
    }

    Camera camera{NamedCamera("plain")};
    BareTransform transform{camera};
    int completions = 0;
};

TEST_F(PropertiesTest, ListenersHearOnlyOfSuccessfulSets) {
    const auto refuseOdd = [](const KsRequest& request, IControlServices&) {
        // S_FALSE passes for success in COM, but here it has to count as a refusal that no
        // listener hears of.
        return request.Payload<ClassicPayload>()->Value % 2 == 0 ? S_OK : S_FALSE;
    };
    Listener listener;
    CLegacyProperty property(kBrightness.set, kBrightness.id, transform, {.get = nullptr, .set = refuseOdd}, &listener);
    property.InitDevice(nullptr);
    property.RegisterNotify(&listener);
    Exchange(property, kSet, 7, S_FALSE);
    Exchange(property, kSet, 8);
    Exchange(property, kGet, 0, E_NOTIMPL);
    // The listener is given to the constructor and registered once more, so 8 arrives twice. The
    // single 50 dates from before the second registration, and the refused 7 is missing.
    EXPECT_THAT(listener.values, ElementsAre(50, 8, 8));

    ULONG access = 0;
    Handle(property, kBasicSupport, access);
    // Without a get function the property announces only set.
    EXPECT_EQ(access, kSet);
}

TEST_F(PropertiesTest, AClosedShutterOverrulesThePrivacyControlUnlessThePcTakesPart) {
    CLegacyProperty privacy(kPrivacy.set, kPrivacy.id, transform);
    Exchange(privacy, kSet, 1);
    transform.State().privacy.shutterClosed = true;
    Exchange(privacy, kSet, 0);
    // The request starts with the opposite of the expected answer, here and below, so an untouched
    // payload would fail.
    EXPECT_EQ(Exchange(privacy, kGet, 0), 1);
    transform.State().privacy.ecpMode = true;
    Exchange(privacy, kSet, 0);
    EXPECT_EQ(Exchange(privacy, kGet, 1), 0);
}

TEST_F(PropertiesTest, DenoiseSettingsAreTakenButForTheTwoThatAreReported) {
    const auto shared = std::make_shared<SharedDenoiseParams>();
    shared->record.settings.measuredFps = 25;
    shared->record.settings.chosenMode = 2;
    CLegacyProperty denoise(kDenoise.set, kDenoise.id, transform);
    denoise.InitDevice(nullptr, shared);

    KSPROPERTY_CAMERACONTROL_DENOISE_S payload{};
    // The third number, 14, is the runtimeFPS checked below. The two 99s stand in the fields that
    // only the driver side reports: they must not reach the shared record, and the set answers
    // with the record's own values.
    payload.settings = {{0, 0, 14, 30}, 99, 99, {}};
    payload.clientWord = 5;
    Handle(denoise, kSet, payload);
    EXPECT_EQ(shared->record.settings.runtime.runtimeFPS, 0) << "\"off\" carries no settings";
    payload.control.Value = 1;
    Handle(denoise, kSet, payload);
    EXPECT_EQ(shared->record.settings.runtime.runtimeFPS, 14);
    EXPECT_EQ(shared->record.clientWord, 5u);
    EXPECT_EQ(shared->record.settings.measuredFps, 25);
    EXPECT_EQ(payload.settings.chosenMode, 2);
}

TEST_F(PropertiesTest, TheBlurModeNeedsTheBlurProcessor) {
    CLegacyProperty mode(kBlurMode.set, kBlurMode.id, transform,
                         {CLegacyProperty::GetBlurMode, CLegacyProperty::SetBlurMode});
    // Both directions answer S_FALSE and not an error code.
    Exchange(mode, kGet, 0, S_FALSE);
    Exchange(mode, kSet, 2, S_FALSE);
}

TEST_F(PropertiesTest, ScaledZoomCountsTensAboveOneHundred) {
    CLegacyProperty zoom(kGain.set, kGain.id, transform,
                         {CLegacyProperty::KeShEdgeGetZoom, CLegacyProperty::KeShEdgeSetZoom});
    // Set turns 5 into 100 + 5 * 10 = 150, and get turns 150 back into 5. Anything below 100, such
    // as 95, comes out as 0. The conversion happens in the request's own payload.
    EXPECT_EQ(Exchange(zoom, kSet, 5), 150);
    EXPECT_EQ(Exchange(zoom, kGet, 150), 5);
    EXPECT_EQ(Exchange(zoom, kGet, 95), 0);
}

// The camera's brightness runs from -64 to 64 in steps of 1.
TEST_F(PropertiesTest, ARemapTranslatesValuesAndDescriptions) {
    const auto remap = CLegacyPropertyRemap::Create(kBrightness.set, kBrightness.id, transform, {0, 100, 40, 1});
    ASSERT_TRUE(remap);
    // The camera's middle value 0 is 64 of 128 steps up its range, which is 50 of 100.
    EXPECT_EQ(Exchange(*remap, kGet, 0), 50);
    Exchange(*remap, kSet, 100);
    Exchange(*remap, kSet, 1);
    Exchange(*remap, kSet, 200, E_INVALIDARG);
    // 1 of 100 is 1.28 camera steps, which gives -63. The 200 is not clamped: 200 * 128 / 100 - 64
    // = 192 goes to the camera, and the set answers E_INVALIDARG.
    EXPECT_THAT(camera.ValuesSet(kBrightness), ElementsAre(64, -63, 192));

    std::array<LONG, 18> reply{};
    Handle(*remap, kBasicSupport, reply);
    // The last four words are the step, a reserved word, the minimum and the maximum, all in the
    // remapped range.
    EXPECT_THAT(std::span(reply).last(4), ElementsAre(1, 0, 0, 100));
    Handle(*remap, kDefaultValues, reply);
    // The description takes ten words and the members header four, so the default value is word
    // 14.
    EXPECT_EQ(reply[14], 40);
    ULONG access = 0;
    // A buffer of just four bytes gets the access flags alone.
    EXPECT_EQ(Handle(*remap, kBasicSupport, access), S_OK);
    EXPECT_EQ(access, kGet | kSet);
}

// Either would divide by zero.
TEST_F(PropertiesTest, ARemapNeedsTwoRanges) {
    // The first range given is empty; in the second case it is the camera's own range that cannot
    // be used.
    EXPECT_FALSE(CLegacyPropertyRemap::Create(kBrightness.set, kBrightness.id, transform, {5, 5, 5, 1}));
    EXPECT_FALSE(CLegacyPropertyRemap::Create(kZoom.set, kZoom.id, transform, {0, 100, 50, 1}));
}

// The camera offers the flags up to ISO 1600, and is set to automatic.
TEST_F(PropertiesTest, AdvancedIsoTakesNumbersAndSendsOnlyAutomatic) {
    CExtendedProperty iso = ExtendedProperty(IsoAdvanceModeHandler);
    Extended payload;
    ASSERT_EQ(Handle(iso, kGet, payload), S_OK);
    EXPECT_EQ(payload.capability, 0x8080000000000001);
    EXPECT_THAT((std::array{payload.minimum, payload.maximum, payload.step}), ElementsAre(50, 1600, 10));
    EXPECT_EQ(payload.value, 50u);

    // The first set is automatic and its 100 is accepted; the second has bit 55, one of the
    // announced capabilities, with a number. 335 is off the steps of 10 that start at 50, and 1610
    // is above the maximum.
    const std::pair<Extended, HRESULT> sets[] = {{{.flags = kAuto, .value = 100}, S_OK},
                                                 {{.flags = uint64_t{1} << 55, .value = 330}, S_OK},
                                                 {{.flags = kAuto, .value = 335}, E_INVALIDARG},
                                                 {{.flags = kAuto, .value = 1610}, E_INVALIDARG}};
    // Each pair is copied because Handle writes the answer back into the payload.
    for (auto [set, hr] : sets) {
        EXPECT_EQ(Handle(iso, kSet, set), hr);
    }
    // Only the automatic setting reached the camera. The 330 is held by the property, which
    // returns it below.
    EXPECT_THAT(camera.ValuesSet(UnitControl(CRV_EXT_ISO_CTL)), ElementsAre(1));
    EXPECT_EQ(completions, 2);
    Handle(iso, kGet, payload);
    EXPECT_EQ(payload.value, 330u);
}

TEST_F(PropertiesTest, ThePhotoTriggerTimeIsSetAndCleared) {
    CExtendedProperty trigger = ExtendedProperty(PhotoTriggerTimeHandler);
    for (const auto& [flags, keptFlags, keptTime] : {std::array<ULONG, 3>{1, 1, 500}, {2, 1, 500}, {0, 0, 0}}) {
        // The times sent are 500, then 1000, then 1. Flags of 2 succeed but leave the stored flags
        // and time as they were, and flags of 0 clear both, whatever time comes along.
        Extended payload{.flags = flags, .mode = 500 * flags + (flags == 0)};
        EXPECT_EQ(Handle(trigger, kSet, payload), S_OK);
        EXPECT_EQ(Handle(trigger, kGet, payload), S_OK);
        EXPECT_EQ(payload.pin, 1u);
        EXPECT_EQ(payload.flags, keptFlags);
        EXPECT_EQ(payload.mode, keptTime);
    }
}

TEST_F(PropertiesTest, TheClassicRegionIsSentBareAndThenWithItsControls) {
    CExtendedProperty roi = ExtendedProperty(RoiHandler);
    // Records are top, left, bottom, right while the request has left, top, right, bottom, so 10,
    // 20, 30, 40 becomes 20, 10, 40, 30.
    const RoiRecord wholeFrame{0, 0, 479, 639};
    std::array<LONG, 8> region{10, 20, 30, 40, 0, 0, 0, 0x500};
    // Left and right are equal, so the region has no width; a record for the whole frame follows
    // it.
    std::array<LONG, 8> empty{10, 20, 10, 40, 0, 0, 0, 0x200};
    std::array<LONG, 8> none{0, 0, 1, 1};
    std::array<LONG, 7> cutShort{};
    EXPECT_EQ(Handle(roi, kSet, region), S_OK);
    EXPECT_EQ(Handle(roi, kSet, empty), S_OK);
    EXPECT_EQ(Handle(roi, kSet, none), E_NOTIMPL);
    EXPECT_EQ(Handle(roi, kSet, cutShort), kMoreData);
    EXPECT_THAT(transform.regions, ElementsAre(RoiRecord{20, 10, 40, 30}, RoiRecord{20, 10, 40, 30, 0xC},
                                               RoiRecord{20, 10, 40, 10}, wholeFrame, wholeFrame));
    // Only the two sets that returned S_OK complete.
    EXPECT_EQ(completions, 2);
}

TEST_F(PropertiesTest, TheFixedRegionHandlersOnlyDescribeThemselves) {
    for (const auto& [handler, announcedSize, setResult] :
         {std::tuple{&CCvDMFT::RoiConfigCapsHandler, 64u, E_FAIL}, {&CCvDMFT::RoiIspControlHandler, 48u, E_NOTIMPL}}) {
        CExtendedProperty property = ExtendedProperty(handler);
        OwnRequest<std::array<uint32_t, 16>> request(KSPROPERTYSETID_ExtendedCameraControl, 0, kGet);
        // The fill shows which words the handler writes: twelve are set and the last four keep
        // their 7.
        request.payload.fill(7);
        const auto get = [&](ULONG length) {
            KsRequest view = request.View();
            view.dataLength = length;
            const HRESULT hr = property.HandleProperty(view);
            return std::pair<HRESULT, unsigned>(hr, request.bytesReturned);
        };
        // With no buffer each handler names its own size, but one byte short of 64 both ask for
        // 64.
        EXPECT_EQ(get(0), std::pair(kMoreData, announcedSize));
        EXPECT_EQ(get(63), std::pair(kMoreData, 64u));
        EXPECT_EQ(get(64), std::pair(S_OK, 40u));
        // The size word 56 is the 32 bytes of the header plus the 24 that the ninth word gives for
        // the part behind it.
        EXPECT_THAT(request.payload, ElementsAre(1, 0xFFFFFFFF, 56, 0, 0, 0, 0, 0, 24, 1, 0, 0, 7, 7, 7, 7));
        EXPECT_EQ(Handle(property, kSet, request.payload), setResult);
    }
}

}  // namespace
}  // namespace cvdmft::test
