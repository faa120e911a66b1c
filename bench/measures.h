// What the benchmarks measure beside their own time: the heap, and ffmpeg as a yardstick.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace cvdmft {

// Reads the heap in use through mallinfo2, adding the mapped blocks to those in the arenas, and
// prices an ffmpeg filter by the CPU time of child processes. Ffmpeg reports its own times, so its
// benchmark needs the manual timing that OnceAtEachSize sets, and the two arguments set there
// become the picture's size.
inline double HeapMegabytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

// Counts user time only, and only of children that have ended and been waited for, which
// std::system sees to before it returns.
inline double ChildSeconds() {
    rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6;
}

inline std::optional<double> FfmpegSecondsPerFrame(const benchmark::State& state, const std::string& filter) {
    constexpr int kFrames = 100;
    const std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    const std::string command = "ffmpeg -nostdin -v error -threads 1 -filter_threads 1 -f lavfi -i color=gray:" + size +
                                ",format=yuv422p,noise=alls=8:allf=t,loop=-1:2 -vf " + filter + " -frames " +
                                std::to_string(kFrames) + " -f null -";
    // The children's total only grows, so the difference is this run's share: 2.5 s more over 100
    // frames gives 0.025 s.
    const double start = ChildSeconds();
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return (ChildSeconds() - start) / kFrames;
}

// The time of one of ffmpeg's filters for a frame, on one thread.
inline void Ffmpeg(benchmark::State& state, const std::string& filter) {
    for (auto _ : state) {
        const std::optional<double> filtered = FfmpegSecondsPerFrame(state, filter);
        const std::optional<double> unfiltered = FfmpegSecondsPerFrame(state, "null");
        if (!filtered || !unfiltered) {
            state.SkipWithError("ffmpeg did not run");
            break;
        }
        // Both runs start a process and generate the same source, so the subtraction leaves the
        // filter's own cost.
        state.SetIterationTime(*filtered - *unfiltered);
    }
}

inline void OnceAtEachSize(benchmark::internal::Benchmark* row) {
    row->ArgNames({"width", "height"})->Args({640, 480})->Args({1280, 720})->Args({1920, 1080});
    row->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

}  // namespace cvdmft
