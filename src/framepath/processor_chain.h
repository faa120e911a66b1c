#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "processors/video_processor.h"

namespace cvdmft {

// The video processors of one output pin. The list is fixed after initialisation, so any thread may look one up;
// everything else happens under the pin's lock.
class ProcessorChain {
public:
    HRESULT AddVideoProcessor(std::unique_ptr<CBaseVideoProcessor> processor);

    // The first of that name; null if there is none.
    CBaseVideoProcessor* GetVideoProcessor(std::string_view name) const;
    template <typename Processor>
    Processor* Find() const {
        return static_cast<Processor*>(GetVideoProcessor(Processor::kName));
    }

    void ChangeMediaType(IMFMediaType* outputType) const;

    // Asks every processor, since some count the questions.
    bool IsAnyEnabled() const;

    // Runs the enabled processors by priority and gives the last one's result. `privacy` stands in for the privacy
    // processor's own flag, which may have changed since the frame was prepared.
    HRESULT ProcessSample(ComPtr<IMFSample>& sample, IMFMediaType* type, bool privacy) const;

    // Hands a bare frame to every processor, enabled or not, and gives the last one's result.
    HRESULT ProcessBuffer(Bytes frame, FrameSize size, Bytes scratch) const;

private:
    HRESULT RunPasses(CSampleManager& manager, bool privacy) const;

    std::vector<std::unique_ptr<CBaseVideoProcessor>> m_processors;
};

}  // namespace cvdmft
