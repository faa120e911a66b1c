#pragma once

#include "framepath/face_thread.h"
#include "processors/stream_services.h"
#include "util/worker_thread.h"

namespace cvdmft {

// Follows the camera's cover sensor for one output pin. Starting and stopping happen under the pin's lock, which
// the thread never takes. Once stopped, it does not use the transform again, not even in its destructor.
class CoverModeThread {
public:
    CoverModeThread(IStreamServices& services, FaceThread& faces);

    // For every frame that passes pacing; starts the thread once, where camera and PC support it.
    void StartCoverModeThread();
    // Does nothing without a thread.
    void StopPrivacyThread();

private:
    WorkerThread m_thread;
};

}  // namespace cvdmft
