// The means of the stress tests: a camera that several threads work at once, and the threads that do it.
#pragma once

#include <atomic>
#include <future>
#include <random>

#include "support/system_test.h"

namespace cvdmft::test {

using Random = std::mt19937;

inline int Between(Random& random, int least, int most) {
    return std::uniform_int_distribution(least, most)(random);
}

template <typename Choices>
auto AnyOf(Random& random, const Choices& choices) {
    return choices[random() % std::size(choices)];
}

// Does one thing over and over on a thread of its own, with a short pause between, for as long as it lives.
class Repeater {
public:
    Repeater(uint32_t seed, std::function<void(Random&)> step);
    ~Repeater();

private:
    std::atomic<bool> m_running = true;
    std::future<void> m_thread;
};

// A camera with a transform that has been created for it. Any thread may call; after Shutdown nothing has effect.
class StressRig {
public:
    // The camera outlives the rig.
    StressRig(Machine& machine, Camera& camera) : server(machine, camera), m_camera(camera) {}

    // Switches on every processor that the camera has, except the privacy picture.
    void SwitchEverythingOn();
    // A request as an application might make it, for any control but privacy.
    void MakeAnyRequest(Random& random);
    // Starts a stream with any type, whether it runs or not, or flushes, pauses or stops it.
    void MakeAnyChange(Random& random, DWORD stream);
    HRESULT StartAnyType(Random& random, DWORD stream);

    // Feeds a frame of the scene in the type that the camera was last asked for, after its IR frame if the camera
    // is interleaving them. The clock stays, so the frame is never late.
    HRESULT Feed(DWORD stream, int number);
    // What has left the stream once the frames that were fed are through.
    std::vector<ComPtr<IMFSample>> Collect(DWORD stream);

    // Empties the host's records, which would grow without end.
    void ClearRecords();

    FrameServer server;

private:
    Camera& m_camera;
};

// Paints the frames that Feed needs for this camera. No other thread may be feeding.
void PrepareFootage(const CameraModel& model);

}  // namespace cvdmft::test
