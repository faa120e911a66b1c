#pragma once

#include "framepath/face_hand_off.h"
#include "framepath/processor_chain.h"
#include "processors/stream_services.h"
#include "util/worker_thread.h"

namespace cvdmft {

// Looks for faces in the frames that one output pin hands over. Starting and stopping happen under the pin's lock,
// which the thread never takes. Once stopped, it does not use the transform again, not even in its destructor.
class FaceThread {
public:
    FaceThread(IStreamServices& services, const ProcessorChain& chain, FaceHandOff& handOff);

    bool CanStart() const { return m_thread.CanStart(); }
    bool Exists() const { return m_thread.Exists(); }
    void Start();
    // Ends the thread and leaves the camera's region alone. False if it has not ended in time.
    bool EndWithin(DWORD milliseconds);
    // Does nothing without a thread.
    void StopFaceDetectThread();

    // The pin's m_curROICoordinate. Any thread may call these two.
    FaceBox CurrentRegion() const;
    void SetROIMax();

private:
    WorkerThread m_thread;
};

}  // namespace cvdmft
