#include <map>

#include "host/face_stand_ins.h"
#include "host/patch.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

// Stands in for the tuning file that a developer may leave on drive C, which all tests share: "SECTION:KEY".
std::map<std::wstring, int> g_tuning;

UINT WINAPI ReadTuning(const wchar_t* section, const wchar_t* key, int fallback, const wchar_t* file) {
    const auto found = g_tuning.find(std::wstring(section) + L':' + key);
    return std::wstring_view(file) == L"C:\\DMFT_config.ini" && found != g_tuning.end() ? found->second : fallback;
}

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
        const ByteString before = Convert(SceneFrame(), FormatCode::L8).bytes;
        const ByteString after = Convert(output, FormatCode::L8).bytes;
        const int width = output.type.size.width;
        return MeanIn(output.type,
                      [&](int x, int y) { return std::abs(after[y * width + x] - before[y * width + x]); });
    }

    // Of a YUY2 frame.
    Change LumaIn(const Frame& frame) {
        const int width = frame.type.size.width;
        return MeanIn(frame.type, [&](int x, int y) { return frame.bytes[(y * width + x) * 2]; });
    }

    // How far the colour of a YUY2 frame is from grey.
    Change ColourIn(const Frame& frame) {
        const int width = frame.type.size.width;
        return MeanIn(frame.type, [&](int x, int y) { return std::abs(frame.bytes[(y * width + x) * 2 + 1] - 128); });
    }

    // The mean of `measure(x, y)` well inside the person and well away from them.
    template <typename Measure>
    Change MeanIn(const VideoType& type, Measure measure) {
        const auto [width, height] = type.size;
        const PlaneBuffer<uint8_t> truth = Scene(width, height, sceneOptions).Mask(0);
        const int margin = width / 16;
        double sums[2] = {};
        int counts[2] = {};
        for (int y = margin; y < height - margin; ++y) {
            for (int x = margin; x < width - margin; ++x) {
                const int around = truth.at(x, y) + truth.at(x - margin, y) + truth.at(x + margin, y) +
                                   truth.at(x, y - margin) + truth.at(x, y + margin);
                if (around == 0 || around == 5 * 255) {
                    sums[around == 0] += measure(x, y);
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

// Catches a file, a section or a key that the DLL does not hand to the engine: effects, two views and a key.
TEST_F(BlurPictureTest, TheTuningFileReachesTheEngine) {
    REPLACE_IMPORT(machine.Dll(), GetPrivateProfileIntW, ReadTuning);
    const auto film = [&](std::map<std::wstring, int> keys) {
        g_tuning = std::move(keys);
        StartBlurring("blur", Yuy2());
        return FilmUntilSettled();
    };

    const Frame grey = film({{L"DMFT:BLUR_MODE", 0}, {L"DMFT:GRAY_MODE", 1}});
    ASSERT_GT(ColourIn(SceneFrame()).room, 5.0);
    EXPECT_LT(ColourIn(grey).room, 0.5);
    EXPECT_LT(ChangeIn(grey).person, 0.5);
    EXPECT_GT(ColourIn(grey).person, ColourIn(SceneFrame()).person * 0.9) << "the person keeps their colour";

    const Frame mask = film({{L"DMFT:DEPTH_MODE", 1}});
    EXPECT_GT(LumaIn(mask).person, 250);
    EXPECT_LT(LumaIn(mask).room, 5);
    EXPECT_EQ(ColourIn(mask).person + ColourIn(mask).room, 0);

    const Frame infrared = film({{L"ALGORITHM:IR_DEBUG", 1}});
    EXPECT_GT(LumaIn(infrared).person, 100);
    EXPECT_LT(LumaIn(infrared).room, 50);
    EXPECT_EQ(ColourIn(infrared).person + ColourIn(infrared).room, 0);

    EXPECT_GT(LumaDifference(film({{L"DMFT:DEPTH_MODE", 1}, {L"ALGORITHM:OTSU_OFFSET", 100}}), mask), 2.0);

    // Catches modes of the property that are swapped, or that mean some other effect. A stored mode overrides the
    // file's effects, and 0 is none.
    StoreDword(L"BlurControlMode", 0);
    const Frame effects[] = {film({}), film({{L"DMFT:BLUR_MODE", 0}, {L"DMFT:COMIC_MODE", 1}}),
                             film({{L"DMFT:BLUR_MODE", 0}, {L"DMFT:SKETCH_MODE", 1}})};
    g_tuning.clear();
    StartBlurring("blur", Yuy2());
    for (const LONG mode : {2, 3, 1}) {
        ASSERT_EQ(Set(kBlurMode, mode), S_OK);
        EXPECT_LT(LumaDifference(FilmUntilSettled(), effects[mode - 1]), 1.0) << mode;
    }
}

// Catches the face of one stream that the blur of another, of a different size, takes as its own: in its pixels it
// lies elsewhere, or outside the frame.
TEST_F(BlurPictureTest, AFaceFoundInAStreamOfAnotherSizeIsNotTheBlursFace) {
    Open(NamedCamera("blur").WithStream(PINNAME_VIDEO_PREVIEW, {Yuy2(320, 240)}));
    Start(Yuy2(), 0);
    ASSERT_EQ(Set(kBlur, 1), S_OK);
    FilmUntilSettled();
    SetDetectorMode(DetectorMode::Busy);
    Start(Yuy2(320, 240), 1);

    trace.Clear();
    for (int pair = 0; pair < 5; ++pair) {
        EXPECT_FALSE(Send(SceneIrFrame(pair, 1), 1)) << "IR frame " << pair;
        Process(SceneFrame(pair, 1), 1);
    }
    // A face held still counts as lost now and then, which makes the region invalid for a while: the faces that
    // are handed over show the fault whatever the region's state.
    EXPECT_GT(trace.Count("size of vector_rect 0"), 0);
    EXPECT_EQ(trace.Count("size of vector_rect 0"), trace.Count("size of vector_rect"));
    EXPECT_FALSE(trace.Has("[Face ROI]"));
    trace.Clear();
    Film(1);
    EXPECT_TRUE(trace.Has("size of vector_rect 1")) << "the stream that found the face keeps it";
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
