#include "processors/vp_denoise.h"

#include "processors/custom_properties.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// After a longer pause the previous picture is of no use, and the denoiser is told of a very long one.
constexpr DWORD kLongestGapMs = 5000;
constexpr int64_t kRestartIntervalMs = 660'000;

}  // namespace

void VP_Denoise::OnPropertyChange(const PropertyChange& change) {
    if (change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_DENOISE)) {
        const ScopedLock lock(m_lock);
        m_params = change.denoise;
        m_bEnableProcess = true;
    }
}

HRESULT VP_Denoise::Process(BufferLock& frame, FrameSize size) {
    DbgPrint("m_curValue : %d\n", static_cast<int>(m_curValue));
    return Process(frame.Data(), size, {});
}

HRESULT VP_Denoise::Process(Bytes frame, FrameSize size, Bytes) {
    if (m_curValue == Stage::Fresh) {
        m_curValue = Stage::FirstFrameSeen;
    } else if (const std::shared_ptr<SharedDenoiseParams> params = Params()) {
        m_curValue = Stage::Running;
        Filter(frame, size, *params);
    }
    return S_FALSE;
}

std::shared_ptr<SharedDenoiseParams> VP_Denoise::Params() {
    const ScopedLock lock(m_lock);
    return m_params;
}

void VP_Denoise::Filter(Bytes frame, FrameSize size, SharedDenoiseParams& params) {
    const DWORD now = GetTickCount();
    const DWORD gap = now - m_previousTick.value_or(now);
    const bool restart = !m_previousTick || gap > kLongestGapMs;
    m_previousTick = now;
    if (restart) {
        m_frameIndex = 1;
    }

    const ScopedLock lock(params.lock);
    m_denoiser.Run(frame, size.height, size.width, m_frameIndex++, restart ? kRestartIntervalMs : gap, params.record);
    if (gap != 0) {
        params.record.settings.measuredFps = static_cast<int32_t>(1000 / gap);
    }
}

}  // namespace cvdmft
