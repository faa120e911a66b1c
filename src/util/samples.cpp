#include "util/samples.h"

#include "util/result.h"

namespace cvdmft {

ComPtr<IMFMediaBuffer> FirstBufferOf(IMFSample& sample) {
    ComPtr<IMFMediaBuffer> buffer;
    sample.GetBufferByIndex(0, buffer.Put());
    return buffer;
}

size_t FrameLengthOf(IMFSample& sample) {
    DWORD length = 0;
    return SUCCEEDED(sample.GetTotalLength(&length)) ? length : 0;
}

HRESULT ReplaceBuffers(IMFSample& sample, IMFMediaBuffer* buffer) {
    RETURN_IF_FAILED(sample.RemoveAllBuffers());
    RETURN_IF_FAILED(sample.AddBuffer(buffer));
    return S_OK;
}

HRESULT ReplaceSample(ComPtr<IMFSample>& sample, IMFMediaBuffer* buffer) {
    ComPtr<IMFSample> replacement;
    RETURN_IF_FAILED(MFCreateSample(replacement.Put()));
    RETURN_IF_FAILED(sample->CopyAllItems(replacement.Get()));
    RETURN_IF_FAILED(replacement->AddBuffer(buffer));
    if (LONGLONG duration = 0; SUCCEEDED(sample->GetSampleDuration(&duration))) {
        replacement->SetSampleDuration(duration);
    }
    if (LONGLONG time = 0; SUCCEEDED(sample->GetSampleTime(&time))) {
        replacement->SetSampleTime(time);
    }
    sample = std::move(replacement);
    return S_OK;
}

}  // namespace cvdmft
