#include "imaging/flicker_detector.h"

#include <gmock/gmock.h>

#include <numbers>

#include "support/allocation_watch.h"
#include "support/frames.h"
#include "support/native_trace.h"

namespace cvdmft::test {
namespace {

using testing::ElementsAre;

// A rolling shutter under lamps that pulse at twice the mains frequency. With the matching setting the exposure
// spans whole pulses and the bands vanish.
struct Room {
    FrameSize size;
    int mainsHertz;
    int setting;
    double noise = 3;
    double bandDepth = 0.05;

    Frame Shoot(int index, std::minstd_rand& random) const {
        std::uniform_real_distribution<double> grain(-noise, noise);
        const double depth = mainsHertz != 0 && setting != mainsHertz ? bandDepth : 0;
        return PaintYuy2(size, [&](int x, int y) {
            const double seconds = index / 29.0 + 0.03 * y / size.height;
            const double light = 1 + depth * std::sin(2 * std::numbers::pi * 2 * mainsHertz * seconds);
            return Yuv{(40 + Waves(x, y).y / 2) * light + grain(random)};
        });
    }
};

// Obeys the detector as its callers do, and returns the frames at which it asked for a switch.
std::vector<int> RunDetector(Room& room) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    std::minstd_rand random(1);
    std::vector<int> switches;
    for (int index = 1; index <= 92; ++index) {
        if (AutoDetectFlick(*context, room.Shoot(index, random), room.size)) {
            room.setting = room.setting == 50 ? 60 : 50;
            switches.push_back(index);
        }
        EXPECT_EQ(IsFlickRunFinished(*context), index >= 90) << index;
    }
    return switches;
}

// Catches a reversed verdict, and an overflow on frames with more rows than the transform takes.
TEST(FlickerDetector, EndsOnTheSettingOfTheMains) {
    for (const int height : {480, 1300}) {
        for (const int mains : {50, 60}) {
            for (const int setting : {50, 60}) {
                Room room{{16, height}, mains, setting};
                RunDetector(room);
                EXPECT_EQ(room.setting, mains) << height << " rows, starting at " << setting;
            }
        }
    }
}

// Catches a noise floor that swallows faint bands, or that lets a dim room's grain outvote them.
TEST(FlickerDetector, FindsBandsFarBelowTheNoise) {
    for (const int setting : {50, 60}) {
        Room room{.size = {64, 480}, .mainsHertz = 50, .setting = setting, .noise = 10, .bandDepth = 0.01};
        RunDetector(room);
        EXPECT_EQ(room.setting, 50) << "starting at " << setting;
    }
}

// Catches a division by a total of 0, and a schedule that is off by a frame.
TEST(FlickerDetector, ReturnsToTheFirstSettingInAStillScene) {
    Room room{.size = {16, 480}, .mainsHertz = 0, .setting = 50, .noise = 0};
    EXPECT_THAT(RunDetector(room), ElementsAre(1, 65));
}

// Catches transform tables that are built with the first measured frame, where a failure could not be reported.
TEST(FlickerDetector, AllocatesOnlyAtTheStart) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    const Frame frame = NoisyScene({16, 48});
    const AllocationWatch noMemory(0);
    while (!IsFlickRunFinished(*context)) {
        AutoDetectFlick(*context, frame, {16, 48});
    }
    EXPECT_EQ(AutoDetectFlickInit(), nullptr);
}

// Catches a read of a frame that is shorter than its size.
TEST(FlickerDetector, ARefusedFrameEndsTheRun) {
    const AutoFlickContextPtr context = AutoDetectFlickInit();
    const TraceCapture trace;
    EXPECT_FALSE(AutoDetectFlick(*context, Frame(614'399), {640, 480}));
    EXPECT_TRUE(IsFlickRunFinished(*context));
    EXPECT_THAT(trace.lines,
                ElementsAre("<DMFT> Bad parameter in defilcker, width = 640, hight = 480, dataLength = 614399\n"));
    EXPECT_FALSE(AutoDetectFlick(*AutoDetectFlickInit(), Frame(10'004), {5002, 1}));
}

}  // namespace
}  // namespace cvdmft::test
