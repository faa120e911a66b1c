// cvdmft-host: streams a simulated camera through CvDMFT.dll. docs/host.md describes the command line.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "host/check.h"
#include "host/cli/footage.h"
#include "host/cli/named_controls.h"
#include "host/frame_server.h"
#include "host/machine.h"

#include <psapi.h>

namespace cvdmft::host {
namespace {

// Counts the colour frames of a capture and keeps the latency of those that came out. What was
// dropped is the difference between the two counts.
class Tally {
public:
    void Count(bool delivered, double milliseconds) {
        ++m_sent;
        if (delivered) {
            m_times.push_back(milliseconds);
        }
    }

    void Print() {
        // Percentile picks by position, so the times must be in order first.
        std::ranges::sort(m_times);
        PROCESS_MEMORY_COUNTERS memory{};
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
        std::fprintf(stderr, "in=%zu out=%zu dropped=%zu median_ms=%.2f p99_ms=%.2f peak_mb=%zu\n", m_sent,
                     m_times.size(), m_sent - m_times.size(), Percentile(50), Percentile(99),
                     static_cast<size_t>(memory.PeakWorkingSetSize >> 20));
    }

private:
    double Percentile(size_t percent) const {
        // The nearest rank, rounded up and then made an index. With 10 times, 50 percent gives
        // (500 + 99) / 100 - 1 = 4, the fifth smallest, and 99 percent gives index 9, the largest.
        return m_times.empty() ? 0 : m_times[(m_times.size() * percent + 99) / 100 - 1];
    }

    size_t m_sent = 0;
    std::vector<double> m_times;
};

std::string OfferedTypes(const FrameServer& server, DWORD stream) {
    std::string text;
    for (const VideoType& type : server.OutputTypes(stream)) {
        // Each type brings its own leading space, so callers write nothing between their colon and
        // this text.
        text += ' ' + ToText(type);
    }
    return text.empty() ? " nothing" : text;
}

void List(FrameServer& server) {
    for (const DWORD stream : server.OutputStreams()) {
        std::printf("stream %lu:%s\n", stream, OfferedTypes(server, stream).c_str());
    }
    for (const std::string& control : OfferedControls(server.Controls())) {
        std::printf("control %s\n", control.c_str());
    }
}

void Start(FrameServer& server, const Options& options, const CameraModel& model) {
    // Asked before the start, so that a wrong type is answered with the list of types instead of
    // an error code.
    if (!server.FindOutputType(*options.type)) {
        throw std::runtime_error("'" + ToText(*options.type) + "' is refused; offered with --source " +
                                 ToText(model.streams[0].types[0]) + ':' + OfferedTypes(server, 0));
    }
    Check(server.Start(*options.type), "starting the stream");
    // Settings go to a stream that has started but has not yet had a frame, so they hold from the
    // first frame on.
    for (const Setting& setting : options.settings) {
        Apply(server.Controls(), setting);
    }
}

Tally Capture(FrameServer& server, const Options& options, Camera& camera) {
    // Comes first, because the footage and the pace below are taken from the server's input type.
    Start(server, options, camera.Model());
    Footage footage(options, camera, server.InputType());
    FrameWriter writer(options.output);

    // Each interval has two slots, infrared in the even one and colour in the odd one. At 30
    // frames a second a slot is 16666 microseconds, and frame 2 uses slots 4 and 5.
    const auto halfInterval = std::chrono::microseconds(500'000) / server.InputType().rate;
    const auto start = std::chrono::steady_clock::now();
    const auto send = [&](const Frame& frame, int halfIntervals) {
        if (options.realtime) {
            // Waits for a moment counted from the start and not for a length of time, so that
            // delays do not add up.
            std::this_thread::sleep_until(start + halfInterval * halfIntervals);
        }
        const auto output = server.Send(frame);
        if (output) {
            writer.Write(output->bytes);
        }
        return output.has_value();
    };

    Tally tally;
    for (int number = 0; number < options.frames; ++number) {
        // Colour is fetched before infrared, so that no lone infrared frame is sent once the input
        // has ended.
        const auto colour = footage.Colour(number);
        if (!colour) {
            break;
        }
        if (const auto infrared = footage.Infrared(number)) {
            send(*infrared, 2 * number);
        }
        const bool delivered = send(*colour, 2 * number + 1);
        // Read right after the colour frame is sent, so that the latency is that frame's own.
        // Infrared frames are sent but not counted.
        tally.Count(delivered, server.LastLatency().count());
        // Nobody reads these here, and a long capture should not grow.
        camera.ClearRecord();
        server.ClearEvents();
    }
    Check(server.Stop(), "stopping the stream");
    return tally;
}

void PrintTrace(TraceLog& trace) {
    // The listener is set before the log is enabled, so that no line is missed, and it empties the
    // log after each line. A line of nothing but line ends prints as an empty one: npos + 1 is 0.
    trace.Listen([&trace](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.substr(0, line.find_last_not_of("\r\n ") + 1).c_str());
        trace.Clear();
    });
    trace.Enable();
}

std::optional<Tally> Run(const Options& options) {
    CameraModel model = NamedCamera(options.camera);
    // With --source or --type the camera has that one type only, and --source wins. Without
    // either, which only the list command permits, the model keeps its own types.
    if (const auto source = options.source ? options.source : options.type) {
        model.WithTypes({*source});
    }
    // The order of these locals matters: the server is destroyed first, then the camera, then the
    // machine, and the server holds on to both of the others.
    Machine machine;
    if (options.trace) {
        PrintTrace(machine.trace);
    }
    for (const auto& [name, value] : options.stored) {
        const std::wstring wideName(name.begin(), name.end());
        // The cast keeps the bits, so a value of -1 is stored as 0xFFFFFFFF.
        WriterRegistryDWORD(machine.SettingsKey(model), wideName.c_str(), static_cast<uint32_t>(value));
    }
    Camera camera(model);
    FrameServer server(machine, camera);
    // Frames that come as fast as they are taken must still look like 30 a second, or the DLL would drop some.
    if (!options.realtime) {
        machine.clock.Freeze();
    }
    Check(server.Initialize(), "InitializeTransform");
    if (options.command == Options::Command::List) {
        List(server);
        return std::nullopt;
    }
    return Capture(server, options, camera);
}

}  // namespace
}  // namespace cvdmft::host

int wmain(int argc, wchar_t** argv) {
    // For the frames, and so that lines end as Linux tools expect.
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    try {
        std::vector<std::string> arguments;
        for (const wchar_t* argument : std::span(argv, argc).subspan(1)) {
            arguments.push_back(std::filesystem::path(argument).string());
        }
        // After the DLL has gone, so that this is the last line.
        if (auto tally = cvdmft::host::Run(cvdmft::host::ParseOptions(arguments))) {
            tally->Print();
        }
        return 0;
    } catch (const std::exception& error) {
        // Failures from parsing, starting and streaming end up here as exceptions, and give one
        // line and exit code 1.
        std::fprintf(stderr, "cvdmft-host: %s\n", error.what());
        return 1;
    }
}
