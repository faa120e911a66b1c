#include "framepath/cover_mode_thread.h"

#include "util/result.h"

namespace cvdmft {
namespace {

constexpr DWORD kPollMs = 100;

}  // namespace

CoverModeThread::CoverModeThread(IStreamServices& services, FaceThread& faces)
    : m_services(services), m_sensor(services, [&faces] { faces.SetROIMax(); }) {}

void CoverModeThread::StartCoverModeThread() {
    if (!m_sensor.IsSupported() || !m_thread.CanStart()) {
        return;
    }
    const bool isEcp = m_services.State().privacy.ecpMode;
    m_sensor.Poll(isEcp ? CoverSensor::Form::Ecp : CoverSensor::Form::Control);
    m_thread.Start([this, isEcp] { isEcp ? ThreadPrivacyEcpProc() : ThreadPrivacyProc(); });
}

void CoverModeThread::StopPrivacyThread() {
    if (m_thread.Exists()) {
        const TraceScope trace("COutPin::StopPrivacyThread");
        m_thread.Stop();
        DbgPrint("leave stop privacy thread");
    }
}

void CoverModeThread::KeepPolling(CoverSensor::Form form) {
    while (m_thread.Pause(kPollMs)) {
        // A poll that runs out of memory must not be the last one.
        ExceptionBoundary([&] {
            m_sensor.Poll(form);
            return S_OK;
        });
    }
}

}  // namespace cvdmft
