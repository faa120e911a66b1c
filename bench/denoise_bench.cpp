// The temporal denoiser beside its yardstick, ffmpeg's hqdn3d on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/measures.h"
#include "processors/denoise/tnr_algorithm.h"

namespace cvdmft {
namespace {

// The time includes copying the input into the frame, which the filter overwrites.
void Denoise(benchmark::State& state) {
    const auto width = static_cast<uint32_t>(state.range(0));
    const auto height = static_cast<uint32_t>(state.range(1));
    std::vector<uint8_t> frame(2 * width * height);
    std::vector<uint8_t> inputs[] = {frame, frame};
    // The generator has its default seed, so each run filters the same noise: values from 120 to
    // 135, in luma and chroma alike.
    std::mt19937 random;
    for (std::vector<uint8_t>& input : inputs) {
        std::ranges::generate(input, [&] { return static_cast<uint8_t>(120 + random() % 16); });
    }
    TNRTotalParams record{};
    InitParamSetA(&record)->init.TNRMode = static_cast<int32_t>(state.range(2));

    // Read after the frame and the inputs are allocated, so that heap_mb counts just what the
    // denoiser takes.
    const double heapBefore = HeapMegabytes();
    CTNRAlgorithm denoiser;
    uint64_t index = 1;
    const auto run = [&] {
        // The two inputs alternate, so successive frames differ in their noise as a camera's
        // would, while the picture beneath stands still.
        std::ranges::copy(inputs[index % 2], frame.begin());
        denoiser.Run(frame, height, width, index++, 33, record);
    };
    // Timing starts once a run has set chosenMode, so the frames that go by before it are left
    // out.
    while (record.settings.chosenMode == 0) {
        run();
    }
    for (auto _ : state) {
        run();
    }
    state.counters["heap_mb"] = HeapMegabytes() - heapBefore;
}

BENCHMARK(Denoise)
    ->ArgNames({"width", "height", "mode"})
    ->Args({640, 480, 3})
    ->Args({1280, 720, 3})
    ->Args({1920, 1080, 3})
    ->Args({2000, 1500, 1})
    ->Args({2560, 1440, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Ffmpeg, hqdn3d, "hqdn3d")->Apply(OnceAtEachSize);

}  // namespace
}  // namespace cvdmft
