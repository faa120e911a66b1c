#include "processors/sample_manager.h"

#include "util/media_types.h"
#include "util/trace.h"

namespace cvdmft {

ComPtr<IMFSample> CSampleManager::ExportSample() {
    if (m_pMediaBuffer) {
        DbgPrintAt("change hold type, convert buffer to sample\n");
        DbgPrintAt("MediaBuffer Unlock\n");
        m_pMediaBuffer.Unlock();
    }
    return m_sample;
}

BufferLock* CSampleManager::ExportSampleBuffer() {
    if (m_sample && !m_pMediaBuffer) {
        DbgPrintAt("change hold type, convert sample to buffer\n");
        m_pMediaBuffer =
            LockFrame(*m_sample, {"CSampleManager::ExportSampleBuffer", "m_pMediaBuffer", "m_MediaBufferSize"});
    }
    return m_pMediaBuffer ? &m_pMediaBuffer : nullptr;
}

void CSampleManager::ImportSample(IMFSample* sample, IMFMediaType* type) {
    if (sample == m_sample.Get()) {
        return;
    }
    if (m_sample) {
        DbgPrintAt("release old sample\n");
    }
    m_pMediaBuffer.Unlock();
    m_sample = sample;
    m_type = type;
    m_size = FrameSizeOf(type).value_or(FrameSize{});
    DbgPrintAt("m_width %d, m_height %d\n", m_size.width, m_size.height);
}

HRESULT CSampleManager::GetIRFlag(FrameIllumination& illumination) const {
    illumination = {};
    return m_sample ? ReadFrameIllumination(*m_sample, illumination, MetadataTrace::EveryItem) : E_POINTER;
}

HRESULT CSampleManager::GetIRFlag(uint32_t& flags) const {
    FrameIllumination illumination;
    const HRESULT hr = GetIRFlag(illumination);
    flags = illumination.flags;
    return hr;
}

}  // namespace cvdmft
