#pragma once

#include "processors/video_processor.h"

namespace cvdmft {

// Mirrors the picture, turns it upside down, or both.
class VP_FlipMirror : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_FlipMirror";

    VP_FlipMirror(const GUID& set, ULONG id) : CBaseVideoProcessor(set, id, {kName, kLastPriority}) {}

    void OnPropertyChange(const PropertyChange& change) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    std::atomic<uint32_t> m_mode = 0;  // As MirrorYUY2 takes it.
};

}  // namespace cvdmft
