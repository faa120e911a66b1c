#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAreArray;

using PinsTest = SystemTest;

TEST_F(PinsTest, OffersDerivedTypesInOrderAndAsksForTheirSources) {
    const auto with = [](std::vector<VideoType> types) { return NamedCamera("ptz").WithTypes(std::move(types)); };
    const struct {
        CameraModel model;
        std::vector<std::pair<VideoType, VideoType>> offeredAndAsked;
    } cases[] = {
        {with({Yuy2(), Mjpg()}), {{Yuy2(), Yuy2()}, {Mjpg(), Mjpg()}, {Rgb24(), Yuy2()}}},
        {with({Yuy2(), Mjpg()}).WithProfile(GENERAL_SUBSCRIBER), {{Yuy2(), Yuy2()}, {Mjpg(), Mjpg()}}},
        {with({Yuy2(), Yuy2(320, 240), Mjpg()}).ListedIn("yuv_only"), {{Yuy2(), Mjpg()}}},
        {with({Yuy2(320, 240), Mjpg()}).ListedIn("mjpeg_rgb24"),
         {{Yuy2(320, 240), Yuy2(320, 240)}, {Mjpg(), Mjpg()}, {Rgb24(), Mjpg()}}},
        {with({L8(640, 480)}).ListedIn("l8_output"), {{Yuy2(), L8(640, 480)}}},
        {with({Yuy2(), Mjpg()}).WithProfile(PERIOT_CLASS, SUB_KeResMap),
         {{Yuy2(), Yuy2()}, {Mjpg(), Mjpg()}, {Yuy2(640, 360), Yuy2()}, {Rgb24(640, 360), Yuy2()}, {Rgb24(), Yuy2()}}},
    };
    for (const auto& [model, expected] : cases) {
        Open(model);
        std::vector<std::pair<VideoType, VideoType>> found;
        for (const VideoType& type : server().OutputTypes()) {
            Start(type);
            found.emplace_back(type, server().InputType());
            Stop();
        }
        EXPECT_THAT(found, ElementsAreArray(expected));
    }
}

// Catches a derived type that keeps the sample size of the frames it is made from.
TEST_F(PinsTest, ADerivedTypeStatesItsOwnSampleSize) {
    Open(NamedCamera("plain").WithTypes({Yuy2()}).WithProfile(PERIOT_CLASS, SUB_KeResMap));
    for (const VideoType& type : server().OutputTypes()) {
        EXPECT_EQ(MFGetAttributeUINT32(server().FindOutputType(type).Get(), MF_MT_SAMPLE_SIZE, 0), FrameLength(type))
            << type;
    }
}

TEST_F(PinsTest, ThePhotoPinStreamsItsOwnTypesBesideTheVideo) {
    Open(NamedCamera("ptz").WithStream(PINNAME_IMAGE, {Yuy2(1280, 720), Mjpg(1280, 720)}));
    EXPECT_THAT(server().OutputTypes(1), ElementsAreArray({Yuy2(1280, 720), Mjpg(1280, 720)}));
    Start(Rgb24());
    EXPECT_FALSE(Send(SceneFrame(), 1)) << "a closed pin took a frame";
    Start(Mjpg(1280, 720), 1);
    EXPECT_EQ(Process(SceneFrame(0, 1), 1).bytes, SceneFrame(0, 1).bytes);
    EXPECT_EQ(Process(SceneFrame()).bytes.size(), FrameLength(Rgb24()));
}

TEST_F(PinsTest, APinPassesRequestsOnAndIsSafeBeyondItsTransform) {
    Open("ptz");
    ComPtr<IMFAttributes> pin;
    ASSERT_EQ(transform().GetOutputStreamAttributes(0, pin.Put()), S_OK);
    const auto control = Query<IKsControl>(pin.Get());
    GetValue(*control, kBrightness);
    EXPECT_EQ(camera().Requests(Calls("Stream::KsProperty")).size(), 1u);
    ASSERT_EQ(Set(kZoom, 200), S_OK);
    Start();
    Process(SceneFrame());

    Close();
    EXPECT_EQ(camera().References(), 0);
    EXPECT_FALSE(machine.CanUnload());
    EXPECT_EQ(GetValue(*control, kBrightness).hr, E_NOTIMPL);
    EXPECT_EQ(MFGetAttributeUINT32(pin.Get(), MF_TRANSFORM_ASYNC, 0), 1u);
}

TEST_F(PinsTest, TheIrPinCopiesTheLedStateIntoTheMetadata) {
    const struct {
        uint16_t irInfo;
        uint16_t status;
        std::optional<uint64_t> lit;
    } cases[] = {
        {0, 0x8000, 1}, {0, 0x2000, 0}, {0, 0xFF00, 1}, {0, 0x7F00, {}}, {0x2000, 0x2000, 1}, {0x2000, 0x8000, 0},
    };
    Plug("ir").Edit([](CameraState& state) { state.thirdUnit = state.commandUnit; });
    Open();
    for (const auto& [irInfo, status, lit] : cases) {
        camera().Edit([info = irInfo](CameraState& state) { state.chip.irInfo = info; });
        Start(L8(340, 374));
        Frame frame = SceneFrame();
        StampLumaTag(frame, status);
        for (const auto metadata : {std::optional<uint32_t>(0), {}}) {
            frame.illumination = metadata;
            const Frame output = Process(frame);
            EXPECT_EQ(output.lit, lit) << std::hex << irInfo << ' ' << status;
            EXPECT_EQ(output.bytes, Convert(frame, FormatCode::L8).bytes);
        }
        Stop();
    }
}

}  // namespace
}  // namespace cvdmft::test
