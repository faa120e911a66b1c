#pragma once

#include <atomic>
#include <optional>

#include "framepath/face_hand_off.h"
#include "framepath/face_steering.h"
#include "framepath/processor_chain.h"
#include "processors/stream_services.h"
#include "util/worker_thread.h"

namespace cvdmft {

// Looks for faces in the frames that one output pin hands over. Starting and stopping happen under the pin's lock,
// which the thread never takes. Once stopped, it does not use the transform again, not even in its destructor.
class FaceThread {
public:
    FaceThread(IStreamServices& services, const ProcessorChain& chain, FaceHandOff& handOff);
    ~FaceThread() { m_thread.Stop(); }

    // Also true again once the thread has left of its own accord, for a photo.
    bool CanStart();
    bool Exists() const { return m_thread.Exists(); }
    void Start();
    // Ends the thread and leaves the camera's region alone. False if it has not ended in time.
    bool EndWithin(DWORD milliseconds);
    // Does nothing without a thread.
    void StopFaceDetectThread();

    // The pin's m_curROICoordinate. Any thread may call these two.
    FaceBox CurrentRegion() const { return m_steering.CurrentRegion(); }
    void SetROIMax();

private:
    // What one thread remembers from frame to frame.
    struct Progress {
        uint32_t frameCounter = 0;
        uint32_t misses = 0;
        bool regionSent = false;
    };

    void ThreadFaceDetectProc();
    bool IsIdleForPhotos() const;
    bool WaitForFrame() const;
    bool IsSearchDue(uint32_t& counter) const;
    std::optional<FaceMotion> SearchFrame();
    void SteerExposure(FaceMotion change, Progress& progress);
    void EndPass();

    IStreamServices& m_services;
    FaceHandOff& m_handOff;
    std::atomic<bool> m_hasLeft = false;
    WorkerThread m_thread;  // Its running flag is the trace's m_bIsFaceDetectOn.
    FaceSteering m_steering;
};

}  // namespace cvdmft
