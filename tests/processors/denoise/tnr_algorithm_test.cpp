#include "processors/denoise/tnr_algorithm.h"

#include <gmock/gmock.h>

#include <climits>
#include <functional>
#include <random>

#include "processors/denoise/plain_denoiser.h"
#include "support/allocation_watch.h"
#include "support/native_trace.h"

namespace cvdmft::test {
namespace {

constexpr int kLevel8 = 2;
constexpr int kLevel15 = 5;
constexpr int kLevel30 = 9;
constexpr int kPreparationFrames = 16;

// A fixed texture under noise. Odd frames also brighten towards the right, which walks through every tier of weights.
Frame SceneFrame(int width, int height, int number) {
    std::mt19937 texture(7);
    std::mt19937 noise(number);
    Frame frame(2 * width * height);
    for (size_t i = 0; i < frame.size(); ++i) {
        const int drift = number % 2 * 28 * static_cast<int>(i / 2 % width) / width;
        const int spread = i % 5 == 0 ? 14 : 2;
        const int value = static_cast<int>(texture() % 256 + noise() % (2 * spread + 1)) - spread + drift;
        frame[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
    }
    return frame;
}

using PlainFilter = std::function<void(PlainDenoiser&, Frame&)>;

class Stream {
public:
    Stream() {
        InitParamSetA(&record);
        SetLevels(kLevel8, kLevel15, kLevel30);
    }

    void SetLevels(int level8, int level15, int level30) {
        record.init.Noise_Level_Adj_8fps = level8;
        record.init.Noise_Level_Adj_15fps = level15;
        record.init.Noise_Level_Adj_30fps = level30;
    }

    Frame Send(Frame frame, int width, int height) {
        denoiser.Run(frame, height, width, nextIndex++, 33, record);
        return frame;
    }

    // The bytes that the denoiser asks for over that many frames, of which it gets no more than `limit`.
    size_t MemoryTaken(int frames, int width, int height, size_t limit = SIZE_MAX) {
        Frame frame(2 * width * height, 3);
        const AllocationWatch watch(limit);
        for (int i = 0; i < frames; ++i) {
            denoiser.Run(frame, height, width, nextIndex++, 33, record);
        }
        return watch.bytes;
    }

    void ExpectUntouched(int frames, int width, int height) {
        const Frame dark(2 * width * height, 3);
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(Send(dark, width, height) == dark) << "frame " << i;
        }
    }

    void ExpectFiltered(PlainDenoiser& plain, int width, int height, const PlainFilter& filter) {
        for (const int number : {0, 2, 3, 4}) {
            Frame expected = SceneFrame(width, height, number);
            const Frame actual = Send(expected, width, height);
            filter(plain, expected);
            ASSERT_TRUE(actual == expected) << width << "x" << height << ", frame " << number << ", byte "
                                            << std::ranges::mismatch(actual, expected).in1 - actual.begin();
        }
    }

    // Prepares for a new size, then expects a filter that starts from an empty reference.
    void ExpectFreshStart(int width, int height, const PlainFilter& filter) {
        ExpectUntouched(kPreparationFrames + (nextIndex == 1 ? 1 : 0), width, height);
        PlainDenoiser plain(width, height);
        ExpectFiltered(plain, width, height, filter);
    }

    CTNRAlgorithm denoiser;
    TNRTotalParams record{};
    uint64_t nextIndex = 1;
};

PlainFilter Quality(int level) {
    return [=](PlainDenoiser& plain, Frame& frame) { plain.Quality(frame, level); };
}

PlainFilter Weighted(int gain, int floor, int level) {
    return [=](PlainDenoiser& plain, Frame& frame) { plain.Weighted(frame, gain, floor, level); };
}

PlainFilter WeightedLuma(int level) {
    return [=](PlainDenoiser& plain, Frame& frame) { plain.Weighted(frame, 3, 5, level, false); };
}

PlainFilter Block(int level) {
    return [=](PlainDenoiser& plain, Frame& frame) { plain.Block(frame, level); };
}

// Catches a wrong filter, curve, noise level or reported mode on either side of each width and rate limit.
TEST(Denoiser, WidthModeAndRateChooseTheFilter) {
    const struct {
        int width, mode, rate, requestedRate;
        PlainFilter filter;
        int reported;
    } cases[] = {
        {700, 1, 30, 30, Quality(kLevel8), 3},
        {701, 0, 30, 30, Weighted(3, 40, kLevel8), 3},
        {1300, 2, 30, 30, Weighted(3, 40, kLevel8), 3},
        {1302, 1, 30, 30, Weighted(3, 45, kLevel8), 3},
        {1998, 1, 30, 30, Weighted(3, 45, kLevel8), 3},
        {2000, 3, 30, 30, Weighted(3, 45, kLevel8), 3},
        {2000, 1, 0, 0, WeightedLuma(kLevel30), 1},
        {2000, 2, 0, 0, Weighted(3, 45, kLevel15), 2},
        {2000, 0, 21, 30, WeightedLuma(kLevel30), 1},
        {2000, 0, 20, 30, Weighted(3, 45, kLevel15), 1},
        {2000, 0, 8, 30, Weighted(3, 45, kLevel8), 2},
        {2002, INT_MIN, 30, 30, Weighted(2, 15, kLevel8), 3},
        {2001, 1, 0, 0, Block(kLevel30), 1},
        {2600, 2, 0, 0, Weighted(2, 30, kLevel15), 2},
        {2560, 0, 17, 16, Block(kLevel30), 1},
        {2560, 0, 16, 16, Block(kLevel15), 2},
        {2560, 0, 21, 15, Block(kLevel30), 1},
        {2560, 0, 20, 15, Block(kLevel15), 2},
        {2560, 0, 8, 30, Weighted(2, 30, kLevel8), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.rate << " of " << c.requestedRate);
        Stream stream;
        stream.record.init.TNRMode = c.mode;
        stream.record.settings.runtime = {
            .CPUCoreNum = 0, .CPUFreqMHz = 0, .runtimeFPS = c.rate, .reqFPS = c.requestedRate};
        stream.ExpectFreshStart(c.width, 5, c.filter);
        EXPECT_EQ(stream.record.settings.chosenMode, c.reported) << c.width;
    }
}

// Catches slips at the edges of the window and of the distance map: odd, square, upright and degenerate frames.
TEST(Denoiser, EveryShapeGivesThePlainBytes) {
    for (const auto& [width, height] :
         {std::pair{96, 54}, {67, 35}, {40, 40}, {34, 70}, {3, 3}, {2, 9}, {1, 4}, {50, 2}}) {
        Stream().ExpectFreshStart(width, height, Quality(kLevel8));
    }
    Stream().ExpectFreshStart(720, 405, Weighted(3, 40, kLevel8));
}

// Any application can set the levels; catches an overflow, and a negative weight that would amplify noise.
TEST(Denoiser, ExtremeNoiseLevelsAreSafe) {
    for (const int level : {INT_MIN, -1, 0, 24, 1025, INT_MAX}) {
        Stream stream;
        stream.SetLevels(level, level, level);
        stream.ExpectFreshStart(40, 8, Quality(level));
        stream.ExpectFreshStart(800, 2, Weighted(3, 40, std::max(level, 0)));
    }
}

TEST(Denoiser, LumaFiltersStandStillFromLevel25AndKeepTheirReference) {
    for (const auto& [width, filter] : {std::pair{2000, WeightedLuma(24)}, {2002, Block(24)}}) {
        Stream stream;
        stream.record.init.TNRMode = 1;
        stream.SetLevels(0, 0, 24);
        stream.ExpectUntouched(1 + kPreparationFrames, width, 2);
        PlainDenoiser plain(width, 2);
        stream.ExpectFiltered(plain, width, 2, filter);
        stream.SetLevels(0, 0, 25);
        stream.ExpectUntouched(1, width, 2);
        stream.SetLevels(0, 0, 24);
        stream.ExpectFiltered(plain, width, 2, filter);
    }
}

TEST(Denoiser, FastLumaFilterGivesThePlainBytes) {
    constexpr int kWidth = 37, kHeight = 5;
    const auto view = [](Frame& bytes) {
        return TnrFrame{reinterpret_cast<Yuy2Pixel*>(bytes.data()), kWidth, kHeight};
    };
    for (const int level : {0, 8, 24, 25}) {
        PlainDenoiser plain(kWidth, kHeight);
        Frame reference = plain.reference = SceneFrame(kWidth, kHeight, 0);
        Frame expected = SceneFrame(kWidth, kHeight, 1);
        Frame frame = expected;
        CTNRAlgorithm::FilterLumaFast(view(frame), view(reference), level);
        if (level < 25) {
            plain.LumaFast(expected, level);
        }
        EXPECT_EQ(frame, expected);
        EXPECT_EQ(reference, plain.reference);
    }
}

TEST(Denoiser, IndexOnePreparesAgainAndKeepsTheReference) {
    Stream stream;
    PlainDenoiser plain(40, 8);
    for (int run = 0; run < 2; ++run) {
        stream.nextIndex = 1;
        stream.ExpectUntouched(1 + kPreparationFrames, 40, 8);
        stream.ExpectFiltered(plain, 40, 8, Quality(kLevel8));
    }
}

// Catches a frame blended with the reference or the distance map of another size.
TEST(Denoiser, ANewSizeStartsAfreshAndOnlyALargerOneAllocates) {
    const TraceCapture trace;
    const auto count = [&](const char* line) { return std::ranges::count(trace.lines, line); };
    const char* allocated = "<DMFT> memory_allocate InitialIndex: 1 \n";
    const char* returned = "<DMFT> memory_return InitialIndex: 0 \n";
    Stream stream;
    stream.ExpectFreshStart(800, 10, Weighted(3, 40, kLevel8));
    stream.ExpectFreshStart(40, 8, Quality(kLevel8));
    stream.ExpectFreshStart(800, 10, Weighted(3, 40, kLevel8));
    EXPECT_EQ(count(allocated), 1);
    EXPECT_EQ(count(returned), 0);

    stream.ExpectFreshStart(20, 12, Quality(kLevel8));
    stream.denoiser.ReleasePools();
    stream.denoiser.ReleasePools();
    EXPECT_EQ(count(allocated), 2);
    EXPECT_EQ(count(returned), 2);
    stream.ExpectFreshStart(20, 12, Quality(kLevel8));

    stream.denoiser.ReturnPools();
    stream.denoiser.ReturnPools();
    EXPECT_EQ(count(allocated), 3);
    EXPECT_EQ(count(returned), 3);
    stream.ExpectFreshStart(20, 12, Quality(kLevel8));
}

// Catches planes sized for the largest frame, and a temporary made for each frame by any of the filters.
TEST(Denoiser, MemoryFollowsTheFrameSizeAndIsTakenOnce) {
    for (const auto& [width, height] : {std::pair{640, 480}, {800, 4}, {2000, 4}, {2002, 4}}) {
        Stream stream;
        stream.record.init.TNRMode = 1;
        EXPECT_THAT(stream.MemoryTaken(2, width, height), testing::AllOf(testing::Gt(0), testing::Lt(25'000'000)));
        EXPECT_EQ(stream.MemoryTaken(kPreparationFrames + 1, width, height), 0) << width;
        EXPECT_NE(stream.record.settings.chosenMode, 0) << width;
    }
}

// Catches an exception that leaves the frame's thread, and a filter that runs on half-made planes.
TEST(Denoiser, WithoutMemoryFramesPassUnchangedForGood) {
    const size_t needed = Stream().MemoryTaken(2, 40, 8);
    for (const size_t limit : {size_t{0}, needed / 2, needed - 1}) {
        Stream stream;
        stream.MemoryTaken(2, 40, 8, limit);
        stream.ExpectUntouched(2 * kPreparationFrames, 40, 8);
        stream.nextIndex = 1;
        stream.ExpectUntouched(2 * kPreparationFrames, 20, 4);
    }
}

TEST(Denoiser, FramesThatItCannotTakePassUnchanged) {
    for (const auto& [width, height] : {std::pair{2602, 2}, {4, 2001}, {0, 0}}) {
        Stream().ExpectUntouched(20, width, height);
    }
    Stream stream;
    stream.ExpectUntouched(1 + kPreparationFrames, 8, 8);
    const Frame tooShort(2 * 8 * 8 - 1, 3);
    EXPECT_EQ(stream.Send(tooShort, 8, 8), tooShort);
}

}  // namespace
}  // namespace cvdmft::test
