#pragma once

#include <vector>

#include "bench/dll/workloads.h"

namespace cvdmft::bench {

// Times are in milliseconds, from ProcessInput until the DLL has done with the frame.
struct Measurement {
    std::vector<double> colourTimes;
    std::vector<double> irTimes;
    int dropped = 0;
    double framesPerSecond = 0;
    // By how much the process's peak working set rose from before the DLL was loaded.
    double peakMegabytes = 0;
};

// Streams a clip of the type `source` through the DLL. Throws if the DLL did not do the work that was asked of it.
Measurement Measure(const Workload& workload, const host::VideoType& source);

}  // namespace cvdmft::bench
