#pragma once

#include "imaging/flicker_detector.h"
#include "processors/stream_services.h"
#include "processors/video_processor.h"

namespace cvdmft {

// Looks for rolling bands while the transform asks for it, and sets the camera to the power-line frequency that
// leaves fewer of them. The camera is told directly: nothing is stored and no control changes.
class VP_AutoFlicker : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_AutoFlicker";

    VP_AutoFlicker(const GUID& set, ULONG id, IStreamServices& transform)
        : CBaseVideoProcessor(set, id, {kName, kLastPriority}), m_transform(transform) {}

    void OnPropertyChange(const PropertyChange& change) override;
    bool GetEnableProcess() override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    IStreamServices& m_transform;
    std::atomic<int64_t> m_powerLine = PowerLineState::kDisabled;
    AutoFlickContextPtr m_context = AutoDetectFlickInit();  // Null if there was no memory.
};

// From 50 to 60 Hz, from 60 to 50 Hz, and from "disabled" to 60 Hz. Any other setting, or none, stays.
void SwitchPowerLineFrequency(IAMVideoProcAmp* camera);

}  // namespace cvdmft
