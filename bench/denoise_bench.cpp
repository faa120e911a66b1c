// The temporal denoiser beside its yardstick, ffmpeg's hqdn3d on one thread.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "processors/denoise/tnr_algorithm.h"

namespace cvdmft {
namespace {

double HeapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

// The time includes copying the input into the frame, which the filter overwrites.
void Denoise(benchmark::State& state) {
    const auto width = static_cast<uint32_t>(state.range(0));
    const auto height = static_cast<uint32_t>(state.range(1));
    std::vector<uint8_t> frame(2 * width * height);
    std::vector<uint8_t> inputs[] = {frame, frame};
    std::mt19937 random;
    for (std::vector<uint8_t>& input : inputs) {
        std::ranges::generate(input, [&] { return static_cast<uint8_t>(120 + random() % 16); });
    }
    TNRTotalParams record{};
    InitParamSetA(&record)->init.TNRMode = static_cast<int32_t>(state.range(2));

    const double heapBefore = HeapMegabytes();
    CTNRAlgorithm denoiser;
    uint64_t index = 1;
    const auto run = [&] {
        std::ranges::copy(inputs[index % 2], frame.begin());
        denoiser.Run(frame, height, width, index++, 33, record);
    };
    while (record.settings.chosenMode == 0) {
        run();
    }
    for (auto _ : state) {
        run();
    }
    state.counters["heap_mb"] = HeapMegabytes() - heapBefore;
}

double ChildSeconds() {
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

std::optional<double> FfmpegSecondsPerFrame(const benchmark::State& state, const std::string& filter) {
    constexpr int kFrames = 100;
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::string command = "ffmpeg -nostdin -v error -threads 1 -filter_threads 1 -f lavfi -i color=gray:" + size +
                                ",format=yuv422p,noise=alls=8:allf=t,loop=-1:2 -vf " + filter + " -frames " +
                                std::to_string(kFrames) + " -f null -";
    const double start = ChildSeconds();
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return (ChildSeconds() - start) / kFrames;
}

void FfmpegHqdn3d(benchmark::State& state) {
    for (auto _ : state) {
        const std::optional<double> filtered = FfmpegSecondsPerFrame(state, "hqdn3d");
        const std::optional<double> unfiltered = FfmpegSecondsPerFrame(state, "null");
        if (!filtered || !unfiltered) {
            state.SkipWithError("ffmpeg did not run");
            break;
        }
        state.SetIterationTime(*filtered - *unfiltered);
    }
}

BENCHMARK(Denoise)
    ->ArgNames({"width", "height", "mode"})
    ->Args({640, 480, 3})
    ->Args({1280, 720, 3})
    ->Args({1920, 1080, 3})
    ->Args({2000, 1500, 1})
    ->Args({2560, 1440, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(FfmpegHqdn3d)
    ->ArgNames({"width", "height"})
    ->Args({640, 480})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cvdmft
