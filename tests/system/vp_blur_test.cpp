#include "support/system_test.h"

namespace cvdmft::test {
namespace {

class BlurPictureTest : public SystemTest {
protected:
    BlurPictureTest() { sceneOptions.sway = 0; }

    void StartBlurring(std::string_view name, const VideoType& type) {
        Open(NamedCamera(name).WithTypes(
            {{name == "blur" ? FormatCode::YUY2 : FormatCode::MJPG, type.size, type.rate}}));
        Start(type);
        ASSERT_EQ(Set(kBlur, 1), S_OK);
    }

    // Gives the last colour frame. No IR frame may come out.
    Frame Film(int pairs) {
        const Frame infrared = SceneIrFrame();
        const Frame colour = SceneFrame();
        Frame output;
        for (int pair = 0; pair < pairs; ++pair) {
            EXPECT_FALSE(Send(infrared)) << "IR frame " << pair;
            output = Process(colour);
        }
        return output;
    }

    // The face thread takes its own time to find the face, and the effect fades in over 32 frames.
    Frame FilmUntilSettled() {
        trace.Clear();
        EXPECT_TRUE(Eventually([&] { return Film(1), trace.Has("m_bRoiValid = 1 before"); }));
        return Film(32);
    }

    struct Change {
        double person = 0;
        double room = 0;
    };

    // The mean change of luma well inside the person and well away from them.
    Change ChangeIn(const Frame& output) {
        const auto [width, height] = output.type.size;
        const PlaneBuffer<uint8_t> truth = Scene(width, height, sceneOptions).Mask(0);
        const ByteString before = Convert(SceneFrame(), FormatCode::L8).bytes;
        const ByteString after = Convert(output, FormatCode::L8).bytes;
        const int margin = width / 16;
        double sums[2] = {};
        int counts[2] = {};
        for (int y = margin; y < height - margin; ++y) {
            for (int x = margin; x < width - margin; ++x) {
                const int around = truth.at(x, y) + truth.at(x - margin, y) + truth.at(x + margin, y) +
                                   truth.at(x, y - margin) + truth.at(x, y + margin);
                if (around == 0 || around == 5 * 255) {
                    sums[around == 0] += std::abs(after[y * width + x] - before[y * width + x]);
                    ++counts[around == 0];
                }
            }
        }
        return {sums[0] / counts[0], sums[1] / counts[1]};
    }

    std::optional<uint8_t> CameraSegmentation() { return camera().State().chip.segmentation; }
};

// The four sizes take different ways through the engine's scaling.
TEST_F(BlurPictureTest, ThePersonStaysSharpAndTheRoomIsBlurred) {
    for (const char* name : {"blur", "blur-mjpeg"}) {
        for (const VideoType& type : {Yuy2(640, 360), Yuy2(), Yuy2(1280, 720), Yuy2(1920, 1080)}) {
            StartBlurring(name, type);
            const Frame output = FilmUntilSettled();
            SavePicture(output, std::string(name) + std::to_string(type.size.height));
            const Change change = ChangeIn(output);
            EXPECT_LT(change.person, 0.5) << name << ' ' << type;
            EXPECT_GT(change.room, 2.0) << name << ' ' << type;
        }
    }
}

TEST_F(BlurPictureTest, TheModeChoosesTheEffectAndOutlastsTheTransform) {
    StartBlurring("blur", Yuy2());
    std::vector<Frame> pictures;
    for (const LONG mode : {1, 2, 3}) {
        ASSERT_EQ(Set(kBlurMode, mode), S_OK);
        const Frame picture = FilmUntilSettled();
        SavePicture(picture, "blur-mode" + std::to_string(mode));
        for (const Frame& other : pictures) {
            EXPECT_GT(LumaDifference(picture, other), 2.0) << mode;
        }
        pictures.push_back(picture);
    }
    Open();
    Start();
    EXPECT_LT(LumaDifference(FilmUntilSettled(), pictures.back()), 1.0);
}

TEST_F(BlurPictureTest, IrFramesAreStillRemovedForAWhileAfterBlurIsSwitchedOff) {
    StartBlurring("blur", Yuy2());
    Film(2);
    ASSERT_EQ(Set(kBlur, 0), S_OK);
    EXPECT_TRUE(Film(5).bytes == SceneFrame().bytes);
    EXPECT_TRUE(Eventually([&] { return Send(SceneIrFrame()).has_value(); }));
    EXPECT_EQ(trace.Count("bDropIR TRUE"), 121);
}

TEST_F(BlurPictureTest, AFrameWithoutMetadataPassesUntouched) {
    StartBlurring("blur", Yuy2());
    Film(2);
    Frame frame = SceneFrame();
    frame.illumination.reset();
    EXPECT_TRUE(Process(frame).bytes == frame.bytes);
}

TEST_F(BlurPictureTest, ALowBatterySwitchesBlurOffOnceTheCameraAgrees) {
    StartBlurring("blur", Yuy2());
    for (const BYTE percent : {255, 23}) {
        SetBattery(false, percent);
        EXPECT_FALSE(Film(1).bytes == SceneFrame().bytes) << int{percent};
    }

    SetBattery(false, 22);
    camera().Fail(Sets(kVendorCommand));
    EXPECT_TRUE(Process(SceneFrame()).bytes == SceneFrame().bytes);
    EXPECT_EQ(Stored(L"OpenBlurForProperty"), 1u);

    camera().Mend();
    EXPECT_TRUE(Film(1).bytes == SceneFrame().bytes);
    EXPECT_EQ(Stored(L"OpenBlurForProperty"), 0u);
    EXPECT_EQ(CameraSegmentation(), 0);
}

}  // namespace
}  // namespace cvdmft::test
