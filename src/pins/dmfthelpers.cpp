#include "pins/dmfthelpers.h"

#include "util/media_types.h"
#include "util/result.h"

namespace cvdmft {

HRESULT CNullTee::PassThrough(IMFSample* sample, SampleQueue& queue) {
    RETURN_IF_NULL(sample, S_OK);
    queue.Insert(*sample);
    return S_OK;
}

ComPtr<IMFSample> SampleQueue::Remove() {
    if (m_samples.empty()) {
        LogNullptrError(MF_E_TRANSFORM_NEED_MORE_INPUT);
        return nullptr;
    }
    ComPtr<IMFSample> oldest = std::move(m_samples.front());
    m_samples.pop_front();
    return oldest;
}

HRESULT SampleQueue::CreateNullTee(IMFMediaType* inputType, IMFMediaType* outputType) {
    m_tee.reset();
    RETURN_IF_NULL(inputType, E_INVALIDARG);
    RETURN_IF_NULL(outputType, E_INVALIDARG);
    MediaTypeRelation relation;
    const HRESULT hr = GetMediaTypeRelation(inputType, outputType, relation);
    RETURN_IF_FAILED(hr);
    m_tee = std::make_unique<CNullTee>();
    return hr;
}

bool SampleQueue::PassSampleToTee(IMFSample* sample) {
    return m_tee && SUCCEEDED(m_tee->PassThrough(sample, *this));
}

}  // namespace cvdmft
