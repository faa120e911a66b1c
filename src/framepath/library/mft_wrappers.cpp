/*
 * Drives a system transform synchronously, one frame in and one frame out. MftInit creates the
 * transform and fixes its formats and size; after that ProcessSample works on samples, while
 * Convert wraps plain bytes in a sample, runs ProcessSample and copies the result back. The two
 * derived classes add their own ProcessBuffer over Convert, and the video processor can also
 * rotate and zoom. All calls share the one transform and the types kept from MftInit.
 */
#include "framepath/library/mft_wrappers.h"

#include <algorithm>

#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/debug_text.h"
#include "util/media_types.h"
#include "util/result.h"
#include "util/samples.h"

#include <wmcodecdsp.h>

namespace cvdmft {
namespace {

// GetInputAvailableType or GetOutputAvailableType.
using TypeList = decltype(&IMFTransform::GetInputAvailableType);

// Walks the transform's list until the subtype matches. The list ends with a failure code, which
// ends the loop too and becomes the result when nothing matches. The frame size is written into
// the type before the caller sets it.
HRESULT FindType(IMFTransform& transform, TypeList list, const GUID& subtype, FrameSize size,
                 ComPtr<IMFMediaType>& type) {
    DWORD index = 0;
    do {
        RETURN_IF_FAILED((transform.*list)(0, index++, type.Put()));
    } while (SubtypeOf(type.Get()) != subtype);
    return MFSetAttributeSize(type.Get(), MF_MT_FRAME_SIZE, size.width, size.height);
}

// The new buffer has room but a current length of 0, so whoever fills it must set the length.
HRESULT CreateMemorySample(size_t room, ComPtr<IMFSample>& sample) {
    ComPtr<IMFMediaBuffer> buffer;
    RETURN_IF_FAILED(MFCreateMemoryBuffer(static_cast<DWORD>(room), buffer.Put()));
    RETURN_IF_FAILED(MFCreateSample(sample.Put()));
    return sample->AddBuffer(buffer.Get());
}

int LengthOf(ConstBytes bytes) {
    return static_cast<int>(bytes.size());
}

}  // namespace

std::string MftWrapper::NameOf(const char* method) const {
    return (IsColorConverter() ? "MftColorConvert::" : "MftVideoProcess::") + std::string(method);
}

// A second call returns S_OK without looking at its arguments; to change formats or size, call
// MftUninit first. The cleanup after a failure keeps that early return correct: a transform that
// is present is also fully set up.
HRESULT MftWrapper::MftInit(const GUID& inputSubtype, const GUID& outputSubtype, FrameSize size) {
    const std::string name = NameOf("MftInit");
    DbgPrintAs(name.c_str(), "enter\n");
    if (m_pVPMFT) {
        DbgPrintAs(name.c_str(), "m_pVPMFT has been initalized\n");
        return S_OK;
    }
    DbgPrintAs(name.c_str(), "Do m_pVPMFT initalization, uWidth=%d, uHeight=%d, InputFormat=%s, OutputFormat=%s\n",
               size.width, size.height, AttributeText(inputSubtype).c_str(), AttributeText(outputSubtype).c_str());
    const HRESULT hr = CreateTransform(inputSubtype, outputSubtype, size);
    if (FAILED(hr)) {
        MftUninit();
    }
    DbgPrintAs(name.c_str(), "return %#x\n", hr);
    return hr;
}

HRESULT MftWrapper::CreateTransform(const GUID& inputSubtype, const GUID& outputSubtype, FrameSize size) {
    const std::string name = NameOf("MftInit");
    RETURN_IF_FAILED(CoCreateInstance(IsColorConverter() ? CLSID_CColorConvertDMO : CLSID_VideoProcessorMFT, nullptr,
                                      CLSCTX_ALL, IID_PPV_ARGS(m_pVPMFT.Put())));
    // The converter has no such interface, so m_control stays null for it.
    if (!IsColorConverter()) {
        RETURN_IF_FAILED(m_pVPMFT->QueryInterface(IID_PPV_ARGS(m_control.Put())));
    }
    // The input type must be set before the output types are listed, because what a transform
    // offers as output can depend on its input.
    RETURN_IF_FAILED(FindType(*m_pVPMFT, &IMFTransform::GetInputAvailableType, inputSubtype, size, m_inputType));
    DbgPrintAs(name.c_str(), "Input format supported\n");
    RETURN_IF_FAILED(m_pVPMFT->SetInputType(0, m_inputType.Get(), 0));
    RETURN_IF_FAILED(FindType(*m_pVPMFT, &IMFTransform::GetOutputAvailableType, outputSubtype, size, m_outputType));
    DbgPrintAs(name.c_str(), "Output format supported\n");
    RETURN_IF_FAILED(m_pVPMFT->SetOutputType(0, m_outputType.Get(), 0));

    MFT_INPUT_STREAM_INFO input{};
    MFT_OUTPUT_STREAM_INFO output{};
    // Asked only after both types are set, since the buffer sizes depend on them. ProcessSample
    // and Convert size their output buffers by the second.
    RETURN_IF_FAILED(m_pVPMFT->GetInputStreamInfo(0, &input));
    RETURN_IF_FAILED(m_pVPMFT->GetOutputStreamInfo(0, &output));
    m_cbInBufSize = input.cbSize;
    m_cbOutBufsize = output.cbSize;
    DbgPrintAs(name.c_str(), "m_cbInBufSize=%d, m_cbOutBufsize=%d\n", m_cbInBufSize, m_cbOutBufsize);
    m_size = size;
    return S_OK;
}

// May be called repeatedly. The sizes keep their old values, but the methods that use them test
// the pointers first, and the next successful MftInit overwrites them.
HRESULT MftWrapper::MftUninit() {
    m_pVPMFT.Reset();
    m_control.Reset();
    m_inputType.Reset();
    m_outputType.Reset();
    return S_OK;
}

// Copies the bytes, so the caller may overwrite its own buffer as soon as this returns. The time
// is in units of 100 nanoseconds, as Media Foundation counts it.
HRESULT MftWrapper::ConvertBufferToMediaSample(ConstBytes bytes, LONGLONG time, ComPtr<IMFSample>& sample) const {
    RETURN_IF_FAILED(CreateMemorySample(bytes.size(), sample));
    BufferLock buffer(FirstBufferOf(*sample).Get());
    RETURN_IF_FAILED(buffer.Status());
    if (IsColorConverter()) {
        DbgPrintAs("MftColorConvert::ConvertBufferToMediaSample", "bufferMaxLength=%d, bufferCurrentLength=%d\n",
                   LengthOf(buffer.Room()), LengthOf(buffer.Data()));
    }
    if (buffer.Room().size() < bytes.size()) {
        sample.Reset();
        return E_UNEXPECTED;
    }
    CopyBytes(bytes, buffer.Room());
    // Without this the sample would count as empty, however much was copied into it.
    buffer.SetLength(bytes.size());
    return sample->SetSampleTime(time);
}

// A sample may hold several buffers; they are joined first, so that the result covers the whole
// frame. What `bytes` held before is replaced.
HRESULT MftWrapper::ConvertMediaSampleToBuffer(IMFSample* sample, std::vector<uint8_t>& bytes) {
    RETURN_IF_NULL(sample, E_INVALIDARG);
    ComPtr<IMFMediaBuffer> contiguous;
    RETURN_IF_FAILED(sample->ConvertToContiguousBuffer(contiguous.Put()));
    const BufferLock buffer(contiguous.Get());
    RETURN_IF_FAILED(buffer.Status());
    bytes.assign(buffer.Data().begin(), buffer.Data().end());
    return S_OK;
}

// A sample supplied by the caller is used as it is, so it must have room for a whole output frame.
// If the transform refuses the input, no output is pulled.
HRESULT MftWrapper::ProcessSample(IMFSample* input, ComPtr<IMFSample>& output) {
    RETURN_IF_NULL(m_pVPMFT, MF_E_NOT_INITIALIZED);
    RETURN_IF_NULL(input, E_INVALIDARG);
    const std::string name = NameOf("ProcessSample");
    if (!output) {
        DbgPrintAs(name.c_str(), "Create MediaBuffer Internal\n%s", IsColorConverter() ? "\n" : "");
        RETURN_IF_FAILED(CreateMemorySample(m_cbOutBufsize, output));
    }
    DbgPrintAs(name.c_str(), "MFTProcessInput\n");
    RETURN_IF_FAILED(m_pVPMFT->ProcessInput(0, input, 0));
    DbgPrintAs(name.c_str(), "MFTProcessOutput\n");
    return PullOutput(*m_pVPMFT, 0, output);
}

// Input and output may overlap because the input is copied into a sample at the start and the
// result waits in a vector of its own until the end.
HRESULT MftWrapper::Convert(ConstBytes input, Bytes output, LONGLONG time) {
    const std::string name = NameOf("ProcessBuffer");
    ComPtr<IMFSample> inSample;
    RETURN_IF_FAILED(ConvertBufferToMediaSample(input, time, inSample));
    DbgPrintAs(name.c_str(), "convert InBuffer to InSample ok, BufCount=%d, TotalLength=%d\n", 1, LengthOf(input));

    // Always room for a whole frame: a transform that cannot put one out keeps it, and refuses the next.
    DbgPrintAs(name.c_str(), "creat pOutSample\n");
    ComPtr<IMFSample> outSample;
    // If the caller offers 460800 bytes but the transform asks for 614400, the sample gets 614400.
    // Whether the result fits the caller's buffer is decided below, once the transform has let go
    // of the frame.
    RETURN_IF_FAILED(CreateMemorySample(std::max<size_t>(output.size(), m_cbOutBufsize), outSample));
    DbgPrintAs(name.c_str(), "process sample\n");
    RETURN_IF_FAILED(ProcessSample(inSample.Get(), outSample));

    DbgPrintAs(name.c_str(), "convert sample to buffer\n");
    std::vector<uint8_t> result;
    RETURN_IF_FAILED(ConvertMediaSampleToBuffer(outSample.Get(), result));
    DbgPrintAs(name.c_str(), "copy to pInBuffer, cbInBufferSize %d, cbBufferSize %d\n", LengthOf(input),
               LengthOf(result));
    // The output is first written here: an earlier failure leaves it untouched, while a result
    // that is too long clears it, so no part of a frame is passed on.
    if (result.size() > output.size()) {
        std::ranges::fill(output, uint8_t{0});
        DbgPrintAs(name.c_str(), "copy to pInBuffer fail\n");
        return E_UNEXPECTED;
    }
    CopyBytes(result, output);
    return S_OK;
}

HRESULT MftColorConvert::ProcessBuffer(ConstBytes input, Bytes output, LONGLONG time) {
    DbgPrintAt("enter, cbInBufferSize=%d, cbOutBufferSize=%d\n", LengthOf(input), LengthOf(output));
    // The trace prints 32 bits, so a 64-bit address appears as its low half only.
    DbgPrintAt("convert InBuffer to InSample, pInBuffer=%#X, cbInBufferSize=%d\n",
               static_cast<uint32_t>(reinterpret_cast<uintptr_t>(input.data())), LengthOf(input));
    const HRESULT hr = Convert(input, output, time);
    DbgPrintAt("return %#x\n", hr);
    return hr;
}

// The result replaces the frame, so the output format must not need more bytes than the input.
// YUY2 to NV12 fits: at 640x480, 460800 bytes go into 614400.
HRESULT MftVideoProcess::ProcessBuffer(Bytes frame, LONGLONG time) {
    DbgPrintAt("enter, cbInBufferSize=%d\n", LengthOf(frame));
    DbgPrintAt("convert buffer to sample\n");
    const HRESULT hr = Convert(frame, frame, time);
    DbgPrintAt("return %#x\n\n", hr);
    return hr;
}

// Changes the type kept from MftInit and sets it again, so that the transform sees the new
// attribute. The kept type holds the new angle even if the transform then refuses it.
HRESULT MftVideoProcess::SetRotation(UINT32 degrees) {
    RETURN_IF_NULL(m_pVPMFT, MF_E_NOT_INITIALIZED);
    RETURN_IF_FAILED(m_inputType->SetUINT32(MF_MT_VIDEO_ROTATION, degrees));
    return m_pVPMFT->SetInputType(0, m_inputType.Get(), 0);
}

HRESULT MftVideoProcess::SetZoom(int originX, int originY, float factor) {
    RETURN_IF_NULL(m_control, MF_E_NOT_INITIALIZED);
    // Written as a negation so that NaN is turned away as well.
    if (!(factor > 0)) {
        return S_OK;
    }
    // Factors below 1 count as 1, which shows the whole frame. The area is thus never larger than
    // the frame, and the upper bounds given to std::clamp below cannot be negative.
    const auto visible = [factor](int side) { return static_cast<int>(side / std::max(factor, 1.0f)); };
    const int width = visible(m_size.width);
    const int height = visible(m_size.height);
    // With a 1920x1080 frame, factor 2 and origin (1200, 100), the area is 960x540; left is pulled
    // back to 960 and top stays, giving (960, 100) to (1920, 640).
    const int left = std::clamp(originX, 0, m_size.width - width);
    const int top = std::clamp(originY, 0, m_size.height - height);
    RECT area{left, top, left + width, top + height};
    return m_control->SetSourceRectangle(&area);
}

}  // namespace cvdmft
