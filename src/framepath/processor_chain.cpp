#include "framepath/processor_chain.h"

#include <algorithm>
#include <ctime>

#include "util/result.h"

namespace cvdmft {
namespace {

constexpr const char* kProcessSample = "COutPin::ProcessSample";

HRESULT RunTimed(CBaseVideoProcessor& processor, CSampleManager& manager) {
    DbgPrintAs(kProcessSample, "Sample Process\n\n");
    const std::clock_t start = std::clock();
    const HRESULT hr = processor.ProcessManagedSample(&manager);
    DbgPrintAs(kProcessSample, "Sample Process consumes %d ms\n", static_cast<int>(std::clock() - start));
    return hr;
}

}  // namespace

HRESULT ProcessorChain::AddVideoProcessor(std::unique_ptr<CBaseVideoProcessor> processor) {
    if (!processor) {
        return E_POINTER;
    }
    m_processors.push_back(std::move(processor));
    return S_OK;
}

CBaseVideoProcessor* ProcessorChain::GetVideoProcessor(std::string_view name) const {
    const auto found = std::ranges::find(m_processors, name, &CBaseVideoProcessor::Name);
    return found != m_processors.end() ? found->get() : nullptr;
}

void ProcessorChain::ChangeMediaType(IMFMediaType* outputType) const {
    for (const auto& processor : m_processors) {
        processor->ChangeMediaType(outputType);
    }
}

bool ProcessorChain::IsAnyEnabled() const {
    return std::ranges::count_if(m_processors, &CBaseVideoProcessor::GetEnableProcess) > 0;
}

HRESULT ProcessorChain::ProcessSample(ComPtr<IMFSample>& sample, IMFMediaType* type, bool privacy) const {
    const TraceScope trace(kProcessSample);
    CSampleManager manager(sample.Get(), type);
    const HRESULT hr = RunPasses(manager, privacy);
    sample = manager.ExportSample();
    DbgPrintAs(kProcessSample, "ProcessSample exit %#x\n\n", hr);
    return hr;
}

HRESULT ProcessorChain::RunPasses(CSampleManager& manager, bool privacy) const {
    HRESULT hr = S_OK;
    for (int priority = 0; priority <= CBaseVideoProcessor::kLastPriority; ++priority) {
        const bool privacyPass = priority == CBaseVideoProcessor::kPrivacyPriority;
        for (const auto& processor : m_processors) {
            const bool enabled = processor->GetEnableProcess();
            if (processor->Priority() != priority || !(privacyPass ? privacy : enabled)) {
                continue;
            }
            hr = RunTimed(*processor, manager);
            if (privacyPass) {
                DbgPrintAs(kProcessSample, "PRIORITY_0 Process enable, exit process\n\n");
            }
            if (privacyPass || hr == DMFT_E_FRAME_DROPPED) {
                return hr;
            }
        }
    }
    return hr;
}

HRESULT ProcessorChain::ProcessBuffer(Bytes frame, FrameSize size, Bytes scratch) const {
    HRESULT hr = S_OK;
    for (const auto& processor : m_processors) {
        hr = processor->Process(frame, size, scratch);
    }
    return hr;
}

}  // namespace cvdmft
