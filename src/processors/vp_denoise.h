#pragma once

#include <memory>
#include <optional>

#include "processors/denoise/tnr_algorithm.h"
#include "processors/video_processor.h"

namespace cvdmft {

// Feeds the temporal denoiser and measures the frame rate for it. The denoise control's record says whether and how
// strongly it filters, so the processor runs from the control's first notification on. The frame routines give S_FALSE.
class VP_Denoise : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Denoise";

    VP_Denoise(const GUID& set, ULONG id) : CBaseVideoProcessor(set, id, {kName, kLastPriority}) {}
    // Returns the denoiser's buffers, which the trace tells.
    ~VP_Denoise() override { m_denoiser.ReleasePools(); }

    void OnPropertyChange(const PropertyChange& change) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;
    HRESULT Process(Bytes frame, FrameSize size, Bytes scratch) override;

private:
    enum class Stage { Fresh = 0, FirstFrameSeen = 1, Running = 3 };

    std::shared_ptr<SharedDenoiseParams> Params();
    void Filter(Bytes frame, FrameSize size, SharedDenoiseParams& params);

    CriticalSection m_lock;  // Guards m_params.
    std::shared_ptr<SharedDenoiseParams> m_params;

    Stage m_curValue = Stage::Fresh;
    CTNRAlgorithm m_denoiser;
    uint64_t m_frameIndex = 1;
    // Each processor times the frames of its own stream: those of another would shorten the interval.
    std::optional<DWORD> m_previousTick;
};

}  // namespace cvdmft
