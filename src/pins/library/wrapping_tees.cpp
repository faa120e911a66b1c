#include "pins/library/wrapping_tees.h"

#include "framepath/library/direct3d_queries.h"
#include "platform/guids.h"
#include "util/library/type_conversion_checks.h"
#include "util/media_types.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

// The video type from which an image of `imageType` is encoded: full-range YUV for JPEG, 32-bit RGB for the rest.
HRESULT MakeEncoderInputType(IMFMediaType* inputType, IMFMediaType* imageType, ComPtr<IMFMediaType>& result) {
    XvpConversionFlags flags;
    RETURN_IF_FAILED(GetXvpConversionFlags(inputType, imageType, flags));
    const std::optional<FrameSize> size = FrameSizeOf(imageType);
    RETURN_IF_NULL(size, MF_E_INVALIDMEDIATYPE);

    const GUID inputSubtype = SubtypeOf(inputType);
    const bool keepsSubtype = flags.jpegTarget || inputSubtype == MFVideoFormat_ARGB32;
    RETURN_IF_FAILED(CopyWithSubtype(imageType, keepsSubtype ? inputSubtype : MFVideoFormat_RGB32, result));
    RETURN_IF_FAILED(result->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video));
    LONG stride = size->width * 4;
    if (flags.jpegTarget) {
        RETURN_IF_FAILED(MFGetStrideForBitmapInfoHeader(inputSubtype.Data1, size->width, &stride));
        RETURN_IF_FAILED(result->SetUINT32(MF_MT_VIDEO_NOMINAL_RANGE, MFNominalRange_0_255));
    }
    RETURN_IF_FAILED(result->SetUINT32(MF_MT_DEFAULT_STRIDE, stride));
    return S_OK;
}

HRESULT CreateVideoProcessor(ComPtr<IMFTransform>& processor) {
    RETURN_IF_FAILED(
        CoCreateInstance(CLSID_VideoProcessorMFT, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(processor.Put())));
    ComPtr<IMFAttributes> attributes;
    RETURN_IF_FAILED(processor->GetAttributes(attributes.Put()));
    RETURN_IF_FAILED(attributes->SetUINT32(MF_XVP_DISABLE_FRC, TRUE));
    RETURN_IF_FAILED(processor->ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, 0));
    return S_OK;
}

}  // namespace

HRESULT CWrapTee::PassThrough(IMFSample* sample, SampleQueue& queue) {
    ComPtr<IMFSample> result;
    const HRESULT hr = Do(sample, result);
    RETURN_IF_FAILED(hr);
    return m_next ? m_next->PassThrough(result.Get(), queue) : hr;
}

HRESULT CWrapTee::SetMediaType(IMFMediaType* inputType, IMFMediaType* outputType) {
    ComPtr<IMFTransform> transform;
    RETURN_IF_FAILED(Configure(inputType, outputType, transform));
    m_transform = std::move(transform);
    m_inputType = inputType;
    m_outputType = outputType;
    return S_OK;
}

HRESULT CWrapTee::ApplyMediaTypes(IMFTransform& transform) const {
    RETURN_IF_NULL(m_inputType && m_outputType, E_FAIL);
    RETURN_IF_FAILED(transform.SetInputType(0, m_inputType.Get(), 0));
    RETURN_IF_FAILED(transform.SetOutputType(0, m_outputType.Get(), 0));
    return S_OK;
}

HRESULT CXvptee::Configure(IMFMediaType* inputType, IMFMediaType* outputType, ComPtr<IMFTransform>& transform) {
    RETURN_IF_NULL(inputType && outputType, E_INVALIDARG);
    ComPtr<IMFTransform> processor;
    RETURN_IF_FAILED(CreateVideoProcessor(processor));
    GUID inputMajorType{};
    GUID outputMajorType{};
    RETURN_IF_FAILED(inputType->GetMajorType(&inputMajorType));
    RETURN_IF_FAILED(outputType->GetMajorType(&outputMajorType));

    const bool forImage = outputMajorType != MFMediaType_Video;
    ComPtr<IMFMediaType> processorOutput = outputType;
    if (forImage) {
        RETURN_IF_FAILED(MakeEncoderInputType(inputType, outputType, processorOutput));
    }
    RETURN_IF_FAILED(processor->SetInputType(0, inputType, 0));
    RETURN_IF_FAILED(processor->SetOutputType(0, processorOutput.Get(), 0));
    if (m_deviceManager) {
        RETURN_IF_FAILED(
            processor->ProcessMessage(MFT_MESSAGE_SET_D3D_MANAGER, reinterpret_cast<ULONG_PTR>(m_deviceManager.Get())));
    }
    m_convertsForImage = forImage;
    transform = std::move(processor);
    return S_OK;
}

HRESULT CXvptee::Do(IMFSample* input, ComPtr<IMFSample>& output) {
    RETURN_IF_NULL(m_transform, MF_E_NOT_INITIALIZED);
    bool isTexture = false;
    RETURN_IF_FAILED(IsD3D11TextureSample(input, isTexture));
    // Working on the device, the processor brings its own samples.
    ComPtr<IMFSample> result;
    if (!isTexture || !m_deviceManager) {
        RETURN_IF_FAILED(CreateOutputSample(*input, result));
    }
    const HRESULT processed = Run(*input, result);
    const HRESULT ended = EndStream();
    RETURN_IF_FAILED(processed);
    RETURN_IF_FAILED(ended);
    RETURN_IF_NULL(result, E_UNEXPECTED);
    CopyTimes(*input, *result);
    output = std::move(result);
    return S_OK;
}

HRESULT CXvptee::CreateOutputSample(IMFSample& input, ComPtr<IMFSample>& output) const {
    RETURN_IF_FAILED(MFCreateSample(output.Put()));
    RETURN_IF_FAILED(input.CopyAllItems(output.Get()));
    const std::optional<FrameSize> size = FrameSizeOf(m_outputType.Get());
    ComPtr<IMFMediaBuffer> buffer;
    if (m_convertsForImage || !size ||
        FAILED(MFCreate2DMediaBuffer(size->width, size->height, SubtypeOf(m_outputType.Get()).Data1, FALSE,
                                     buffer.Put()))) {
        MFT_OUTPUT_STREAM_INFO info{};
        RETURN_IF_FAILED(m_transform->GetOutputStreamInfo(0, &info));
        // The stream tells its alignment in bytes; the buffer wants it as a mask.
        const DWORD alignment = info.cbAlignment != 0 ? info.cbAlignment - 1 : 0;
        RETURN_IF_FAILED(MFCreateAlignedMemoryBuffer(info.cbSize, alignment, buffer.Put()));
    }
    RETURN_IF_FAILED(output->AddBuffer(buffer.Get()));
    return S_OK;
}

// Each sample is a stream of its own, so that the processor keeps none.
HRESULT CXvptee::Run(IMFSample& input, ComPtr<IMFSample>& output) const {
    RETURN_IF_FAILED(m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0));
    RETURN_IF_FAILED(m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_START_OF_STREAM, 0));
    RETURN_IF_FAILED(m_transform->ProcessInput(0, &input, 0));
    return PullOutput(*m_transform, 0, output);
}

HRESULT CXvptee::EndStream() const {
    RETURN_IF_FAILED(m_transform->ProcessMessage(MFT_MESSAGE_COMMAND_FLUSH, 0));
    RETURN_IF_FAILED(m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_END_OF_STREAM, 0));
    RETURN_IF_FAILED(m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0));
    return S_OK;
}

}  // namespace cvdmft
