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

std::optional<LONGLONG> TimeOf(IMFSample& sample) {
    LONGLONG time = 0;
    return SUCCEEDED(sample.GetSampleTime(&time)) ? std::optional(time) : std::nullopt;
}

void CopyTimes(IMFSample& source, IMFSample& target) {
    if (LONGLONG duration = 0; SUCCEEDED(source.GetSampleDuration(&duration))) {
        target.SetSampleDuration(duration);
    }
    if (const auto time = TimeOf(source)) {
        target.SetSampleTime(*time);
    }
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
    CopyTimes(*sample, *replacement);
    sample = std::move(replacement);
    return S_OK;
}

HRESULT PullOutput(IMFTransform& transform, DWORD streamId, ComPtr<IMFSample>& sample) {
    MFT_OUTPUT_DATA_BUFFER output{streamId, sample.Get(), 0, nullptr};
    DWORD status = 0;
    const HRESULT hr = transform.ProcessOutput(0, 1, &output, &status);
    const auto unwantedEvents = ComPtr<IMFCollection>::Adopt(output.pEvents);
    if (output.pSample != sample.Get()) {
        sample = ComPtr<IMFSample>::Adopt(output.pSample);
    }
    if (FAILED(hr)) {
        sample.Reset();
    }
    return hr;
}

}  // namespace cvdmft
