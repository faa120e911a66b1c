#pragma once

#include "framepath/cover_sensor.h"
#include "framepath/face_thread.h"
#include "processors/stream_services.h"
#include "util/worker_thread.h"

namespace cvdmft {

// Polls the camera's cover sensor for one output pin. Starting and stopping happen under the pin's lock, which
// the thread never takes. Once stopped, it does not use the transform again, not even in its destructor.
class CoverModeThread {
public:
    CoverModeThread(IStreamServices& services, FaceThread& faces);

    // For every frame that passes pacing; starts the thread once, where camera and PC support it. The first poll
    // is made before it returns, so that not even the first frame gets past a closed shutter.
    void StartCoverModeThread();
    // Does nothing without a thread.
    void StopPrivacyThread();

private:
    void ThreadPrivacyProc() { KeepPolling(CoverSensor::Form::Control); }
    void ThreadPrivacyEcpProc() { KeepPolling(CoverSensor::Form::Ecp); }
    void KeepPolling(CoverSensor::Form form);

    IStreamServices& m_services;
    CoverSensor m_sensor;
    WorkerThread m_thread;
};

}  // namespace cvdmft
