#include "processors/video_processor.h"

#include "util/media_types.h"
#include "util/result.h"

namespace cvdmft {

HRESULT CBaseVideoProcessor::ProcessManagedSample(CSampleManager* manager) {
    if (!manager) {
        return S_FALSE;
    }
    if (m_traits.takes == Takes::Buffer) {
        BufferLock* const frame = manager->ExportSampleBuffer();
        return frame ? Process(*frame, manager->Size()) : S_FALSE;
    }
    ComPtr<IMFSample> sample = manager->ExportSample();
    if (!sample) {
        return S_FALSE;
    }
    const HRESULT hr = Process(sample, manager->Type());
    if (FAILED(hr)) {
        return hr;
    }
    manager->ImportSample(sample.Get(), manager->Type());
    return S_OK;
}

HRESULT CBaseVideoProcessor::Process(ComPtr<IMFSample>& sample, IMFMediaType* type) {
    ComPtr<IMFMediaBuffer> buffer;
    RETURN_IF_FAILED(sample->ConvertToContiguousBuffer(buffer.Put()));
    BufferLock frame(buffer.Get());
    RETURN_IF_FAILED(frame.Status());
    TraceSampleProcess();
    return Process(frame, FrameSizeOf(type).value_or(FrameSize{}));
}

HRESULT CBaseVideoProcessor::Process(Bytes, FrameSize, Bytes) {
    return E_NOTIMPL;
}

void CBaseVideoProcessor::TraceSampleProcess() const {
    DbgPrint("<DMFT> Sample Process\n");
}

}  // namespace cvdmft
