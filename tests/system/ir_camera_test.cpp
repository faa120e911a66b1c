// The IR camera's stream, face authentication and the eye tracker's LED.
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using namespace testing;

constexpr Control kFaceAuth = ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE);
constexpr Control kLed = ExtendedControl(KSPROPERTY_CAMERACONTROL_EXTENDED_TORCHMODE);

class IrCameraTest : public SystemTest {
protected:
    struct Payload {
        KSCAMERA_EXTENDEDPROP_HEADER header;
        uint64_t value;
    };

    static CameraModel WithLed() {
        CameraModel model = NamedCamera("ir");
        (*model.state.extendedUnit)[CRV_EXT_LUMAVECT_IR_LED_CTL] = NumberControl(2, 0x0102, 0, 0x6403, 0x0101);
        return model;
    }

    HRESULT Write(Control control, uint64_t flags, uint64_t value = 0) {
        Payload payload{{1, 0, sizeof(Payload), 0, flags, 0}, value};
        return Ask(control, KSPROPERTY_TYPE_SET, payload).hr;
    }

    Payload Read(Control control) {
        Payload payload{};
        EXPECT_THAT(Ask(control, KSPROPERTY_TYPE_GET, payload), FieldsAre(S_OK, 40u));
        return payload;
    }
};

// Catches a YUY2 type that is offered as it is, or a second stream that is offered at all.
TEST_F(IrCameraTest, OffersItsFirstStreamAsLuma) {
    Open(NamedCamera("ir").WithStream(PINNAME_VIDEO_PREVIEW));
    EXPECT_THAT(server().OutputStreams(), ElementsAre(0));
    EXPECT_THAT(server().OutputTypes(), ElementsAre(L8(340, 374), L8(640, 480)));
    EXPECT_EQ(MFGetAttributeUINT32(server().FindOutputType(L8(640, 480)).Get(), MF_MT_SAMPLE_SIZE, 0), 640u * 480);
    ComPtr<IMFAttributes> attributes;
    ASSERT_EQ(transform().GetOutputStreamAttributes(0, attributes.Put()), S_OK);
    EXPECT_EQ(MFGetAttributeUINT32(attributes.Get(), MF_DEVICESTREAM_ATTRIBUTE_FRAMESOURCE_TYPES, 0), 2u);
    attributes.Reset();

    Open(WithLed().ListedIn("ir_square_frame"));
    EXPECT_THAT(server().OutputTypes(), ElementsAre(L8(340, 340), Yuy2(640, 480)));
}

// Catches a mode that the partner interface does not see, or that stays on after the camera is closed.
TEST_F(IrCameraTest, KeepsTheFaceAuthenticationMode) {
    Plug("ir");
    const RegistryKey partner = PartnerSettings();
    Open();
    EXPECT_THAT(Read(kFaceAuth).header, FieldsAre(1, 1, 40, 0, 1, 3));
    EXPECT_EQ(Write(kFaceAuth, 2), S_OK);
    EXPECT_EQ(Read(kFaceAuth).header.Flags, 2u);
    EXPECT_EQ(ReadRegistryQWord(partner, L"EXT_FACEAUTHMODE"), 2u);
    EXPECT_THAT(camera().Requests(Sets(kFaceAuth)), IsEmpty());

    Close();
    EXPECT_EQ(Stored(L"EXT_FACEAUTHMODE"), 1u);
    EXPECT_EQ(ReadRegistryQWord(partner, L"EXT_FACEAUTHMODE"), 1u);
}

// Catches the probe of the driver overwriting the request, a listed camera's driver being given it, and a mode
// that the driver takes in a payload that ends after the flags but is not kept.
TEST_F(IrCameraTest, ADriverThatKnowsTheModeIsGivenIt) {
    for (const bool listed : {false, true}) {
        Open(listed ? NamedCamera("ir").ListedIn("face_auth_no_pass_through") : NamedCamera("ir"));
        camera().Intercept(Asks(kFaceAuth, KSPROPERTY_TYPE_BASICSUPPORT), [](const KsRequest& probe) {
            std::ranges::fill(probe.Bytes(), 0xFF);
            return S_OK;
        });
        Write(kFaceAuth, 2);
        EXPECT_THAT(camera().Requests(Sets(kFaceAuth)), SizeIs(listed ? 0 : 1));
        EXPECT_EQ(Stored(L"EXT_FACEAUTHMODE"), 2u);

        // Version, pin, size and result, then the flags.
        std::array<uint32_t, 6> throughFlags{1, 0, 24, 0, 1, 0};
        const HRESULT hr = Ask(kFaceAuth, KSPROPERTY_TYPE_SET, throughFlags).hr;
        EXPECT_TRUE(!listed || hr == __HRESULT_FROM_WIN32(ERROR_MORE_DATA));
        EXPECT_THAT(camera().Requests(Sets(kFaceAuth)), SizeIs(listed ? 0 : 2));
        EXPECT_EQ(Stored(L"EXT_FACEAUTHMODE"), listed ? 2u : 1u);
    }
}

// Catches mode and value in the wrong bytes, and a state that is reported although the camera refused it.
TEST_F(IrCameraTest, SetsAndDescribesTheLed) {
    const Control unitLed = UnitControl(CRV_EXT_LUMAVECT_IR_LED_CTL);
    Open(WithLed());
    EXPECT_EQ(Write(kLed, 0xF2, 0x1234), S_OK);
    EXPECT_THAT(camera().DataSet(unitLed), ElementsAre(ByteString{2, 0x34}));
    camera().Fail(Sets(unitLed));
    EXPECT_EQ(Write(kLed, 1, 9), E_FAIL);
    EXPECT_THAT(Read(kLed), FieldsAre(FieldsAre(1, 0xFFFFFFFF, 40, 0, 2, 3), 0x34));

    std::array<uint32_t, 27> defaults{};
    EXPECT_THAT(Ask(kLed, KSPROPERTY_TYPE_DEFAULTVALUES, defaults), FieldsAre(S_OK, 108u));
    EXPECT_THAT(std::vector(&defaults[14], &defaults[23]), ElementsAre(0x0101, 0, 0, 0x6403, 3, 4, 1, 1, 0x0102));
}

// Catches a preview that is stopped for the work-around and never started again.
TEST_F(IrCameraTest, TheStopPreviewWorkAroundEndsAfterFourFrames) {
    CameraModel model = WithLed().ListedIn("ir_stop_preview");
    model.state.chip.revision = 0x7218;
    Open(model);
    Start(L8(340, 374));
    Write(kLed, 1);
    for (int number = 0; number < 3; ++number) {
        Process(SceneFrame());
    }
    EXPECT_THAT(camera().ChipWrites(), ElementsAre(ChipWrite{0x20001230, 0}, ChipWrite{0x2000125D, 0},
                                                   ChipWrite{0x2000125C, 3}, ChipWrite{0x20003F10, 1}));
    camera().ClearRecord();
    Process(SceneFrame());
    Process(SceneFrame());
    EXPECT_THAT(camera().ChipWrites(), ElementsAre(ChipWrite{0x20003F10, 0}));
}

// Catches an IR camera that goes on showing its picture after privacy was set on its colour partner.
TEST_F(IrCameraTest, RestoresThePrivacySwitchAtStart) {
    Plug(NamedCamera("ir").WithProfile(KESTRA_JAPAN_CLASS));
    StoreQword(L"CAMERA_PRIVACY", StoredControl(1));
    Open();
    Start(L8(340, 374));
    EXPECT_THAT(camera().ValuesSet(UnitControl(CRV_EXT_PRIVACY_ENABLE_CTL)), ElementsAre(1, 1));
}

}  // namespace
}  // namespace cvdmft::test
