#pragma once

#include "processors/stream_services.h"
#include "processors/video_processor.h"

namespace cvdmft {

// The place of skin beautifying in a chain: it follows the switch and leaves the picture as it is.
class VP_SkinBT : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_SkinBT";

    VP_SkinBT(const GUID& set, ULONG id, IStreamServices& transform);

    // Sets and stores the switch.
    void ChangeSkinBTState(bool on);

    void OnPropertyChange(const PropertyChange& change) override;
    void ChangeMediaType(IMFMediaType* outputType) override;
    bool GetEnableProcess() override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    void TraceSampleProcess() const override;

    TransformState& m_state;
};

}  // namespace cvdmft
