// dll-bench: the part of tools/bench that runs under Wine.
//
//     dll-bench WORKLOAD FORMAT:WxH    streams a clip of that type through the DLL and prints the times as JSON
//     dll-bench clip FORMAT:WxH        writes the clip's colour frames to standard output
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>

#include "bench/dll/clip.h"
#include "bench/dll/run.h"

namespace cvdmft::bench {
namespace {

void WriteClip(const host::VideoType& type) {
    const Clip clip(type, false);
    _setmode(_fileno(stdout), _O_BINARY);
    for (const host::Frame& frame : clip.ColourFrames()) {
        std::fwrite(frame.bytes.data(), 1, frame.bytes.size(), stdout);
    }
}

std::string Joined(const std::vector<double>& numbers) {
    std::string text;
    for (const double number : numbers) {
        text.append(text.empty() ? "" : ",").append(std::to_string(number));
    }
    return text;
}

void Print(const Measurement& measurement) {
    std::printf(R"({"colour": [%s], "ir": [%s], "dropped": %d, "fps": %f, "peak_mb": %f})",
                Joined(measurement.colourTimes).c_str(), Joined(measurement.irTimes).c_str(), measurement.dropped,
                measurement.framesPerSecond, measurement.peakMegabytes);
}

}  // namespace
}  // namespace cvdmft::bench

int main(int argc, char** argv) try {
    using namespace cvdmft::bench;
    const auto type = argc == 3 ? cvdmft::host::ParseVideoType(argv[2]) : std::nullopt;
    if (!type) {
        throw std::runtime_error("offered: WORKLOAD FORMAT:WxH; clip FORMAT:WxH");
    }
    if (std::string_view(argv[1]) == "clip") {
        WriteClip(*type);
    } else {
        Print(Measure(NamedWorkload(argv[1]), *type));
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "dll-bench: %s\n", error.what());
    return 1;
}
