#include <numbers>
#include <random>

#include "processors/custom_properties.h"
#include "support/painted_frame.h"
#include "support/system_test.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr LONG k50Hz = 1;
constexpr LONG k60Hz = 2;

class DeflickerTest : public SystemTest {
protected:
    // To the control "disabled" means that the camera's own automatic is off and the transform is to find out.
    void StartDetection(LONG cameraSetting) {
        Open("flicker");
        Start(Yuy2(320, 240));
        ASSERT_EQ(Set(kPowerLine, 0), S_OK);
        camera().Edit([=](CameraState& state) { state.procAmpControls.at(kPowerLine.id).value = cameraSetting; });
        camera().ClearRecord();
    }

    LONG CameraSetting() { return camera().State().procAmpControls.at(kPowerLine.id).value; }

    // The lamps leave rolling bands unless the camera is set to their frequency.
    void Film(LONG mains, int frames) {
        const double hertz = mains == k50Hz ? 100 : 120;
        for (int index = 0; index < frames; ++index) {
            const double depth = CameraSetting() == mains ? 0 : 8;
            const Frame frame = PaintedFrame(Yuy2(320, 240), [&](int, int y) {
                return 120 + depth * std::sin(2 * std::numbers::pi * hertz * (index / 29.0 + 0.03 * y / 240));
            });
            ASSERT_TRUE(Process(frame).bytes == frame.bytes);
        }
    }
};

TEST_F(DeflickerTest, RollingBandsSwitchTheCameraAndThenTheDetectionEnds) {
    StartDetection(k60Hz);
    const auto stored = Stored(L"PROC_POWERLINE");
    Film(k50Hz, 100);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(k50Hz, k60Hz, k50Hz));
    EXPECT_EQ(trace.Count("Flicker  finished"), 1);
    EXPECT_EQ(Stored(L"PROC_POWERLINE"), stored);

    StartDetection(k60Hz);
    Film(k60Hz, 100);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(k50Hz, k60Hz));
}

// The first frame always asks for a trial. Catches a value made up from what the camera did not say.
TEST_F(DeflickerTest, OnlyAKnownSettingIsSwitched) {
    StartDetection(0);
    Film(k50Hz, 1);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(k60Hz));

    StartDetection(3);
    Film(k50Hz, 1);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), IsEmpty());

    StartDetection(k50Hz);
    camera().Fail(Gets(kPowerLine));
    Film(k50Hz, 1);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), IsEmpty());
    EXPECT_EQ(trace.Count("Flicker Detected"), 3);
}

// A chosen frequency holds the detection, and asking again goes on with it where it stood: the camera is not switched
// back and forth once more. Only a finished detection starts afresh. Catches a detection that is started again
// whenever it is asked for, and one that is not started again when it has finished.
TEST_F(DeflickerTest, AChosenFrequencyHoldsTheDetectionAndOnlyAFinishedOneStartsAfresh) {
    StartDetection(k60Hz);
    Film(k50Hz, 10);
    ASSERT_EQ(Set(kPowerLine, k60Hz), S_OK);
    camera().ClearRecord();
    Film(k50Hz, 70);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), IsEmpty());

    // Frames 11 to 40 settle, 41 to 65 measure the bands under 60 Hz, 65 tries 50 Hz, which then stays.
    ASSERT_EQ(Set(kPowerLine, 0), S_OK);
    Film(k50Hz, 81);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(k50Hz));
    EXPECT_EQ(trace.Count("Flicker  finished"), 1);

    ASSERT_EQ(Set(kPowerLine, k60Hz), S_OK);
    ASSERT_EQ(Set(kPowerLine, 0), S_OK);
    camera().ClearRecord();
    Film(k50Hz, 1);
    EXPECT_THAT(camera().ValuesSet(kPowerLine), ElementsAre(k50Hz)) << "the first frame of a new detection";
}

class DenoisePictureTest : public SystemTest {
protected:
    // What is left of the noise in the last of these frames of a still scene; 1 is all of it.
    double NoiseLeftAfter(int frames) {
        const VideoType type = server().InputType();
        const Frame clean = PaintedFrame(type, Landscape);
        Frame input = clean;
        Frame output;
        for (int index = 0; index < frames; ++index) {
            for (size_t luma = 0; luma < clean.bytes.size(); luma += 2) {
                input.bytes[luma] = static_cast<uint8_t>(clean.bytes[luma] + m_random() % 9 - 4);
            }
            output = Process(input);
        }
        return LumaDifference(output, clean) / LumaDifference(input, clean);
    }

    std::minstd_rand m_random;
};

// Catches swapped width and height, and a frame index that does not advance or does not restart.
TEST_F(DenoisePictureTest, LowersTheNoiseOfAStillSceneAndStartsAfreshAfterAPause) {
    Open("denoise");
    for (const VideoType& type : {Yuy2(), Yuy2(1280, 720)}) {
        Start(type);
        EXPECT_EQ(NoiseLeftAfter(1), 1.0);
        EXPECT_LT(NoiseLeftAfter(30), 0.75) << type;
        clock.Advance(4s);
        EXPECT_LT(NoiseLeftAfter(1), 0.75) << type;
        clock.Advance(5s);
        EXPECT_EQ(NoiseLeftAfter(2), 1.0) << type;
        Stop();
    }
}

// Catches a denoiser that goes away with its work buffers and says nothing of it, and one that returns buffers
// that it never took. The third frame is the first that the denoiser needs its buffers for.
TEST_F(DenoisePictureTest, SaysWhenItReturnsItsBuffers) {
    constexpr std::string_view kReturned = "<DMFT> memory_return InitialIndex: 0 \n";
    for (const int frames : {2, 3}) {
        Open("denoise");
        Start(Yuy2(320, 240));
        NoiseLeftAfter(frames);
        trace.Clear();
        Close();
        const std::vector<std::string> lines = trace.LinesWith("memory_return");
        if (frames == 2) {
            EXPECT_THAT(lines, IsEmpty());
            continue;
        }
        ASSERT_THAT(lines, ElementsAre(testing::EndsWith("[->CTNRAlgorithm::memory_return]\n"), kReturned,
                                       testing::HasSubstr("[<-CTNRAlgorithm::memory_return][elapsed ")));
    }
}

TEST_F(DenoisePictureTest, TellsTheControlTheMeasuredRate) {
    Open(NamedCamera("denoise").WithTypes({Yuy2(320, 240, 10)}));
    Start(Yuy2(320, 240, 10));
    NoiseLeftAfter(3);
    KSPROPERTY_CAMERACONTROL_DENOISE_S payload{};
    payload.control.Value = KSPROPERTY_CAMERACONTROL_DENOISE_S::kOn;
    ASSERT_EQ(Ask(kDenoise, KSPROPERTY_TYPE_SET, payload).hr, S_OK);
    EXPECT_EQ(payload.settings.measuredFps, 10);
}

}  // namespace
}  // namespace cvdmft::test
