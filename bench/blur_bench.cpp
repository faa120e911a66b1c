// The blur engine, by frame and by stage, beside its yardstick, ffmpeg's box blur on one thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "bench/measures.h"
#include "blur/engine/stages.h"
#include "host/scene.h"
#include "tests/support/blur_rig.h"

namespace cvdmft::blur {
namespace {

// Times the blur engine on a synthetic person, either as a whole infrared or colour frame or as a
// single stage of a road. A blur benchmark builds its own Stream, which owns the scene, the rig
// and the current pair of frames and warms the rig up. An iteration then moves the scene on by one
// pair, runs infrared before colour, and reports the chosen part as manual time. Both parts run
// whichever is timed, so the rig gets the same sequence of frames in either case.
constexpr int kFrames = 120;
constexpr int kWarmUpFrames = 10;

template <typename Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A person who moves enough to keep the head stages at work.
class Stream {
public:
    // The scene and the frame buffers are built before m_heap_before is read and the rig after it,
    // because members are initialised in the order of their declaration. Moving m_rig above
    // m_heap_before would leave what the rig allocates out of heap_mb.
    Stream(int width, int height, const test::TuningKeys& keys)
        : m_scene(width, height, {.sway = 0.25, .noise = 3, .irHair = 12}),
          m_ir(test::IrFrameOf(m_scene.Infrared(0))),
          m_colour(m_scene.Yuy2(0)),
          m_heap_before(HeapMegabytes()),
          m_rig(width, height, keys) {
        for (int frame = 0; frame < kWarmUpFrames; ++frame) {
            TimeFrame(kColourFrame);
        }
    }

    double EngineMegabytes() const { return HeapMegabytes() - m_heap_before; }

    // Both send the next pair of frames, and give the time of a part of it.
    double TimeFrame(int32_t index) {
        // Drawing the frames stays outside the two timings.
        Advance();
        const double ir = Seconds([&] { m_rig.Run(m_ir, kIrFrame); });
        const double colour = Seconds([&] { m_rig.Run(m_colour, kColourFrame); });
        return index == kIrFrame ? ir : colour;
    }

    // `timed` must be an element of one of the two roads itself, as RunRoad knows it by its
    // address; a copy would match nothing and give 0. The road without it adds 0.
    double TimeStage(const Stage& timed) {
        Advance();
        const double ir = RunRoad(kIrRoad, m_ir, timed);
        return ir + RunRoad(kRgbRoad, m_colour, timed);
    }

private:
    void Advance() {
        m_ir = test::IrFrameOf(m_scene.Infrared(m_frame));
        m_colour = m_scene.Yuy2(m_frame);
        // The number moves on last, so both pictures and the face belong to the same moment.
        m_rig.param().face_roi = to_face_roi(m_scene.Face(m_frame++));
    }

    double RunRoad(std::span<const Stage> road, std::vector<uint8_t>& frame, const Stage& timed) {
        FrameContext context(m_rig.handle, {frame.data(), m_rig.handle.width, m_rig.handle.height});
        double seconds = 0;
        for (const Stage& stage : road) {
            const double taken = Seconds([&] { stage.run(context); });
            seconds += &stage == &timed ? taken : 0;
        }
        return seconds;
    }

    host::Scene m_scene;
    std::vector<uint8_t> m_ir;
    std::vector<uint8_t> m_colour;
    double m_heap_before;
    test::BlurRig m_rig;
    int m_frame = 0;
};

void BlurFrame(benchmark::State& state, int32_t index, const test::TuningKeys& keys) {
    Stream stream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), keys);
    for (auto _ : state) {
        state.SetIterationTime(stream.TimeFrame(index));
    }
    state.counters["heap_mb"] = stream.EngineMegabytes();
}

void BlurStage(benchmark::State& state, const Stage* stage) {
    // No effect is on by default.
    Stream stream(1280, 720, {{L"COMIC_MODE", stage->run == special_process}});
    for (auto _ : state) {
        state.SetIterationTime(stream.TimeStage(*stage));
    }
}

// With a fixed count, a row covers the same part of the scene however fast it runs: the warm-up
// takes frames 0 to 9 and the timing 10 to 129.
void OverAStream(benchmark::internal::Benchmark* row) {
    row->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
}

void At720p(benchmark::internal::Benchmark* row) {
    row->ArgNames({"width", "height"})->Args({1280, 720})->Apply(OverAStream);
}

void AtEachSize(benchmark::internal::Benchmark* row) {
    row->Args({640, 360})->Args({640, 480})->Apply(At720p)->Args({1920, 1080});
}

BENCHMARK_CAPTURE(BlurFrame, colour, kColourFrame, {})->Apply(AtEachSize);
BENCHMARK_CAPTURE(BlurFrame, ir, kIrFrame, {})->Apply(AtEachSize);
BENCHMARK_CAPTURE(BlurFrame, comic, kColourFrame, {{L"BLUR_MODE", 0}, {L"COMIC_MODE", 1}})->Apply(At720p);
BENCHMARK_CAPTURE(BlurFrame, sketch, kColourFrame, {{L"BLUR_MODE", 0}, {L"SKETCH_MODE", 1}})->Apply(At720p);
BENCHMARK_CAPTURE(BlurFrame, green, kColourFrame, {{L"GREEN_MODE", 1}})->Apply(At720p);
BENCHMARK_CAPTURE(BlurFrame, skin_beauty, kColourFrame, {{L"SKIN_BEAUTY_EN", 1}})->Apply(At720p);
BENCHMARK_CAPTURE(Ffmpeg, boxblur, "boxblur=20:1")->Apply(OnceAtEachSize);

[[maybe_unused]] const bool g_stages_registered = [] {
    for (const std::span<const Stage> road : {std::span<const Stage>(kIrRoad), std::span<const Stage>(kRgbRoad)}) {
        for (const Stage& stage : road) {
            // The address passed on stays valid after the loop, because the spans refer to the
            // roads and copy nothing.
            benchmark::RegisterBenchmark((std::string("BlurStage/") + stage.name).c_str(), BlurStage, &stage)
                ->Apply(OverAStream);
        }
    }
    return true;
}();

}  // namespace
}  // namespace cvdmft::blur
