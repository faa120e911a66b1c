#pragma once

#include "processors/video_processor.h"
#include "processors/work_frame.h"

namespace cvdmft {

// Turns the picture clockwise by the roll control's number of quarter turns.
class VP_Rotate : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Rotate";

    VP_Rotate(const GUID& set, ULONG id) : CBaseVideoProcessor(set, id, {kName, kLastPriority, Takes::Sample}) {}

    // For a module that is mounted turned and has no roll control.
    void FixRotation(int quarterTurns);

    void OnPropertyChange(const PropertyChange& change) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    std::atomic<int> m_quarterTurns = 0;
    WorkFrame m_work;
};

}  // namespace cvdmft
