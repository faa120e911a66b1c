/*
 * Runs a thread that counts polls since the last frame and, when the count gets too high, writes
 * to the camera to bring it back. The count is shared: arriving frames set it to zero while the
 * thread raises it. Polls made while nothing is streaming are not counted.
 */
#include "framepath/frame_stop_watch.h"

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr DWORD kPollMs = 100;
// 17 polls of 100 ms, so about 1.7 seconds without a frame.
constexpr uint32_t kPollsUntilRecovery = 17;
// About 20 seconds without a frame. If the camera stalls again after a recovery, the next one
// comes after 201 + 17 polls, or some 21.8 seconds.
constexpr uint32_t kPollsUntilRearm = 201;

}  // namespace

void FrameStopWatch::Start() {
    m_thread.Start([this] { ThreadFrameStopDetectProc(); });
}

void FrameStopWatch::StopFrameStopDetectThread() {
    if (m_thread.Exists()) {
        m_thread.Stop();
        DbgPrint("leave stop FrameStopDetect thread\n");
    }
}

void FrameStopWatch::ThreadFrameStopDetectProc() {
    m_FrameStopPollingCount = 0;
    // Frames do not clear this, so a camera that keeps stalling is not restarted in quick succession.
    bool recoveryApplied = false;
    while (m_thread.Pause(kPollMs)) {
        DbgPrint("ThreadFrameStopDetectProc =>>>> m_FrameStopPollingCount = %d\n", m_FrameStopPollingCount.load());
        if (!m_services.State().streaming) {
            continue;
        }
        // Both tests below use this one value, as a frame may clear the shared count in between.
        const uint32_t polls = ++m_FrameStopPollingCount;
        if (polls >= kPollsUntilRecovery && !recoveryApplied) {
            DbgPrint("ThreadFrameStopDetectProc => Apply ESD frame stop solution\n");
            ApplyEsdRecovery();
            recoveryApplied = true;
        }
        if (polls >= kPollsUntilRearm) {
            m_FrameStopPollingCount = 0;
            recoveryApplied = false;
        }
    }
}

void FrameStopWatch::ApplyEsdRecovery() {
    const TransformState& state = m_services.State();
    const FirmwareInfo& chip = state.camera.firmware;
    if (!state.deviceData.IsMakersChipVendor(chip.m_dwICVid)) {
        DbgPrint("<DMFT>It is not Corvane chip, skipp ESD recover, m_dwICVid = %04x  !!!\n", chip.m_dwICVid);
        return;
    }
    DbgPrint("<DMFT>chip PID = %04x\n", chip.chipProductId);
    const std::optional<EsdRecovery> recovery = state.deviceData.EsdRecoveryFor(chip.chipProductId);
    // An empty result equals none of the three kinds and so ends in the last branch, which writes
    // nothing.
    if (recovery == EsdRecovery::A) {
        m_services.cmdXMemWrite(0x401E, 0x00DC, 0);
    } else if (recovery == EsdRecovery::B) {
        m_services.cmdXMemWrite(0xFF17, 0);
    } else if (recovery == EsdRecovery::C) {
        m_services.cmdXMemWrite(0xFF17, 15);
        m_services.cmdXMemWrite(0xFF18, 15);
    } else {
        DbgPrint("<DMFT>Ihis chip skipp ESD recover!!!\n");
    }
}

}  // namespace cvdmft
