/*
 * Plays a clip through the DLL, times its frames and makes sure that the work was really done.
 * Measure films a warm-up, then the frames that count, and has CheckTheWork trace one frame more.
 * They all send through SendNext, which keeps one running frame number: it moves the machine's
 * clock on by half a frame interval, sends an infrared frame if the workload blurs, moves on by
 * another half and sends the colour frame. CheckTheWork has to come last, since it freezes the
 * clock and turns tracing on.
 */
#include "bench/dll/run.h"

#include <thread>

#include "bench/dll/clip.h"
#include "host/check.h"
#include "host/frame_server.h"
#include "host/stand_ins.h"

#include <psapi.h>

namespace cvdmft::bench {
namespace {

using namespace host;
using Time = std::chrono::steady_clock;

// Long enough for the face to be found, the view to glide to it and the blur to fade in.
constexpr int kWarmUpFrames = 50;
constexpr int kMeasuredFrames = 300;
// A flicker detection ends by itself after 90 frames, and the frame after them finds it over. Only then does asking
// for it again start a new one: before, it goes on where it stood.
constexpr int kDetectionFrames = 90 + 1;
constexpr double kMostNoiseLeft = 0.8;

double PeakMegabytes() {
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return static_cast<double>(memory.PeakWorkingSetSize) / 1e6;
}

// In YUY2 every even byte is luma, so a step of 2 passes over the chroma. The sum is not averaged,
// as it is used just in a ratio of two frames of equal size.
double LumaError(const ByteString& frame, const ByteString& truth) {
    double sum = 0;
    for (size_t luma = 0; luma < truth.size(); luma += 2) {
        sum += std::abs(frame.at(luma) - truth[luma]);
    }
    return sum;
}

void Require(bool holds, const std::string& otherwise) {
    if (!holds) {
        throw std::runtime_error(otherwise);
    }
}

class Stream {
public:
    Stream(const Workload& workload, const VideoType& source, Machine& machine, Clip& clip);

    // `paced` sends the frames at the camera's rate, and otherwise as fast as they are taken.
    Measurement Film(int frames, bool paced);
    // Looks at one more frame and its trace.
    void CheckTheWork();

private:
    std::optional<Delivery> SendNext(bool paced, Measurement& measurement);
    void AwaitHalfInterval(bool paced);
    void RestartFlickerDetection();

    const Workload& m_workload;
    const VideoType m_output;
    Machine& m_machine;
    Clip& m_clip;
    Camera m_camera;
    FrameServer m_server;
    int m_number = -1;
    Time::time_point m_due;
};

Stream::Stream(const Workload& workload, const VideoType& source, Machine& machine, Clip& clip)
    : m_workload(workload),
      m_output{FormatCode::YUY2, source.size},
      m_machine(machine),
      m_clip(clip),
      m_camera(CameraModel(workload.camera).WithTypes({source})),
      m_server(machine, m_camera) {
    // Once frozen, the clock moves on by Advance alone, so the time that the work takes cannot
    // cost a frame.
    if (!workload.realtime) {
        machine.clock.Freeze();
    }
    if (workload.showsFaceOutline) {
        for (const wchar_t* name : {L"EnableFaceAE", L"ShowFaceROI"}) {
            WriterRegistryDWORD(machine.SettingsKey(m_camera.Model()), name, 1);
        }
    }
    Check(m_server.Initialize(), "InitializeTransform");
    Check(m_server.Start(m_output), "starting the stream");
    for (const auto& [control, value] : workload.settings) {
        Check(SetValue(m_server.Controls(), control, value), "setting a control");
    }
}

Measurement Stream::Film(int frames, bool paced) {
    Measurement measurement;
    // The due time starts afresh, so that a delay before this film is not made up for by a burst
    // of frames.
    const Time::time_point start = m_due = Time::now();
    for (int frame = 0; frame < frames; ++frame) {
        SendNext(paced, measurement);
    }
    const std::chrono::duration<double> taken = Time::now() - start;
    // Dropped frames do not count as done. With pacing the waits are part of the time, so the rate
    // stays near the camera's at best.
    measurement.framesPerSecond = (frames - measurement.dropped) / taken.count();
    return measurement;
}

void Stream::CheckTheWork() {
    // Tracing takes time, for which no frame is to be dropped.
    m_machine.clock.Freeze();
    Measurement unused;
    SendNext(false, unused);
    m_machine.trace.Enable();
    const std::optional<Delivery> delivery = SendNext(false, unused);
    Require(delivery.has_value(), "the traced frame was dropped");
    const int processors = m_machine.trace.Count("Sample Process consumes");
    Require(processors == m_workload.processors, std::to_string(processors) + " processors ran");

    const ByteString& input = m_clip.Colour(m_number).bytes;
    const ByteString output = ReadSample(*delivery->sample, m_output).bytes;
    // Unchanged means equal to the last byte, and either other outcome asks for at least one
    // difference.
    Require((output == input) == (m_workload.outcome == Outcome::Unchanged), "the picture is not as expected");
    if (m_workload.outcome == Outcome::LessNoise) {
        const ByteString truth = m_clip.Truth(m_number);
        // An error of 700 left from 1000 gives 0.7, which passes; 0.8 or more does not.
        const double left = LumaError(output, truth) / LumaError(input, truth);
        Require(left < kMostNoiseLeft, std::to_string(left) + " of the noise is left");
    }
}

std::optional<Delivery> Stream::SendNext(bool paced, Measurement& measurement) {
    // Counting starts at 0, so a detection starts with frames 0, 91, 182 and 273 of a run.
    if (++m_number % kDetectionFrames == 0 && m_workload.Sets(kPowerLine)) {
        RestartFlickerDetection();
    }
    AwaitHalfInterval(paced);
    if (m_workload.Sets(kBlur)) {
        ComPtr<IMFSample> infrared = m_clip.Deliver(m_clip.Infrared(m_number));
        const Time::time_point start = Time::now();
        Require(!m_server.SendSample(std::move(infrared)), "an IR frame came out");
        measurement.irTimes.push_back(std::chrono::duration<double, std::milli>(Time::now() - start).count());
    }
    // Clearing after the infrared frame leaves the trace with the colour frame alone, which is the
    // one whose processors CheckTheWork counts.
    m_machine.trace.Clear();

    AwaitHalfInterval(paced);
    const Frame& colour = m_clip.Colour(m_number);
    SetView({colour.type.size, colour.faces});
    std::optional<Delivery> delivery = m_server.SendSample(m_clip.Deliver(colour));
    if (delivery) {
        measurement.colourTimes.push_back(delivery->latency.count());
    } else {
        ++measurement.dropped;
    }
    m_camera.ClearRecord();
    m_server.ClearEvents();
    return delivery;
}

void Stream::AwaitHalfInterval(bool paced) {
    const auto half = std::chrono::microseconds(500'000) / m_output.rate;
    m_machine.clock.Advance(half);
    if (paced) {
        std::this_thread::sleep_until(m_due);
    }
    // Moves on by a fixed step, not from the present time, so a late frame does not push back
    // those after it.
    m_due += half;
}

void Stream::RestartFlickerDetection() {
    for (const LONG value : {1, 0}) {
        Check(SetValue(m_server.Controls(), kPowerLine, value), "setting the power line");
    }
}

}  // namespace

Measurement Measure(const Workload& workload, const VideoType& source) {
    Machine machine;
    Clip clip(source, workload.Sets(kBlur));
    // Read once the clip and its buffers exist, so that their memory is not counted.
    const double peakBefore = PeakMegabytes();

    Stream stream(workload, source, machine, clip);
    stream.Film(kWarmUpFrames, true);
    Measurement measurement = stream.Film(kMeasuredFrames, workload.realtime);
    // Read before CheckTheWork, so that what tracing and comparing take stays out of the peak.
    measurement.peakMegabytes = PeakMegabytes() - peakBefore;
    stream.CheckTheWork();
    return measurement;
}

}  // namespace cvdmft::bench
