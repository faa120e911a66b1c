#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/camera.h"
#include "host/journal.h"
#include "host/machine.h"

namespace cvdmft::host {

struct ServerEvent {
    MediaEventType type = MEUnknown;
    GUID extendedType{};
    std::optional<UINT32> stream{};
    // For METransformInputStreamStateChanged: what the transform then said that it prefers.
    DeviceStreamState preferredState = DeviceStreamState_Stop;
    std::optional<VideoType> preferredType{};
};

struct Delivery {
    ComPtr<IMFSample> sample;
    // From the last ProcessInput to the return of ProcessOutput, in real time.
    std::chrono::duration<double, std::milli> latency{};
};

// Drives one transform for one camera as the camera frame server does. A thread of its own takes the transform's
// events: it answers changes of the input state and collects output. Any thread may call, but one feeds frames.
class FrameServer {
public:
    // Installs the camera and creates the transform. Both arguments outlive the server.
    FrameServer(Machine& machine, Camera& camera);
    // Shuts the transform down, if that has not been done, and releases it.
    ~FrameServer();

    // What Initialize hands to the transform.
    IMFAttributes& DeviceAttributes() const { return *m_attributes; }
    HRESULT Initialize();
    HRESULT Shutdown();

    IMFDeviceTransform& Transform() const { return *m_transform; }
    IKsControl& Controls() const { return *m_controls; }

    const std::vector<DWORD>& OutputStreams() const { return m_outputStreams; }
    std::vector<VideoType> OutputTypes(DWORD stream = 0) const;
    // Null if the type is not offered.
    ComPtr<IMFMediaType> FindOutputType(const VideoType& type, DWORD stream = 0) const;
    // The type that the transform has asked the camera for.
    VideoType InputType(DWORD stream = 0) const;

    // Sets the stream running and begins streaming. Stop ends streaming when no other stream runs.
    HRESULT Start(const VideoType& type, DWORD stream = 0);
    HRESULT Stop(DWORD stream = 0);

    // Moves the clock on by one frame (an IR frame and its colour frame by half each), feeds the frame and gives
    // what comes out: nothing if it was dropped. Throws if ProcessInput fails.
    std::optional<Frame> Send(const Frame& frame, DWORD stream = 0);
    // The same for any sample, and without moving the clock.
    std::optional<Delivery> SendSample(ComPtr<IMFSample> sample, DWORD stream = 0);
    std::chrono::duration<double, std::milli> LastLatency() const { return m_lastLatency; }

    // The steps of SendSample. Feed hands this reference over; Settle returns once every event that is queued has
    // been dealt with; Take gives the oldest output that was collected.
    HRESULT Feed(ComPtr<IMFSample> sample, DWORD stream = 0);
    void Settle();
    std::optional<Delivery> Take(DWORD stream = 0);

    // The events since the last ClearEvents, once they have settled.
    std::vector<ServerEvent> Events(MediaEventType type);
    bool WaitForEvents(MediaEventType type, int count = 1) const;
    void ClearEvents() { m_events.Clear(); }

    // Cleared by a test that plays these parts itself, or wants them left undone.
    std::atomic<bool> answersStateChanges = true;
    std::atomic<bool> collectsOutput = true;

private:
    void TakeEvents();
    void AnswerStateChange(ServerEvent& event);
    void CollectOutput();
    bool IsRunning(DWORD stream) const;
    VideoType OutputType(DWORD stream) const;

    Machine& m_machine;
    std::vector<DWORD> m_outputStreams;
    ComPtr<IMFAttributes> m_attributes;
    ComPtr<IMFDeviceTransform> m_transform;
    ComPtr<IKsControl> m_controls;
    ComPtr<IMFMediaEventGenerator> m_generator;
    Journal<ServerEvent> m_events;
    std::chrono::duration<double, std::milli> m_lastLatency{};
    bool m_afterIrFrame = false;

    mutable Monitor m_monitor;  // Guards the members below.
    std::map<DWORD, ComPtr<IMFMediaType>> m_inputTypes;
    std::map<DWORD, std::deque<Delivery>> m_output;
    std::chrono::steady_clock::time_point m_fedAt;
    uint64_t m_marksSent = 0;
    uint64_t m_marksSeen = 0;
    bool m_eventsEnded = false;

    std::thread m_eventThread;
};

}  // namespace cvdmft::host
