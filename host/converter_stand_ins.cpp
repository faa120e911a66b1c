#include "host/converter_stand_ins.h"

#include "host/frame.h"
#include "host/patch.h"
#include "host/video_transform.h"
#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/samples.h"

#include <wmcodecdsp.h>

namespace cvdmft::host {
namespace {

class Converter final : public VideoTransform<IMFVideoProcessorControl> {
public:
    Converter() : VideoTransform(Subtypes(), Subtypes()) {}

    STDMETHODIMP GetInputStreamInfo(DWORD, MFT_INPUT_STREAM_INFO* info) override {
        *info = {0, 0, LengthOf(m_inputType), 0, 0};
        return S_OK;
    }

    STDMETHODIMP GetOutputStreamInfo(DWORD, MFT_OUTPUT_STREAM_INFO* info) override {
        *info = {0, LengthOf(m_outputType), 0};
        return S_OK;
    }

    STDMETHODIMP ProcessInput(DWORD, IMFSample* sample, DWORD) override {
        ENTER_SYSTEM_CALL("ProcessInput");
        m_frame = Convert(ReadSample(*sample, Describe(m_inputType.Get())), Describe(m_outputType.Get()).format);
        return S_OK;
    }

    STDMETHODIMP ProcessOutput(DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER* output, DWORD*) override {
        ENTER_SYSTEM_CALL("ProcessOutput");
        BufferLock target(output->pSample ? FirstBufferOf(*output->pSample).Get() : nullptr);
        if (!target || target.Room().size() < m_frame.bytes.size()) {
            return MF_E_BUFFERTOOSMALL;
        }
        std::ranges::copy(m_frame.bytes, target.Room().begin());
        target.SetLength(m_frame.bytes.size());
        return S_OK;
    }

    STDMETHODIMP SetSourceRectangle(RECT* area) override {
        return g_systemCalls.Enter("SetSourceRectangle", std::to_string(area->left) + ',' + std::to_string(area->top) +
                                                             ',' + std::to_string(area->right) + ',' +
                                                             std::to_string(area->bottom));
    }
    STDMETHODIMP SetBorderColor(MFARGB*) override { return E_NOTIMPL; }
    STDMETHODIMP SetDestinationRectangle(RECT*) override { return E_NOTIMPL; }
    STDMETHODIMP SetMirror(MF_VIDEO_PROCESSOR_MIRROR) override { return E_NOTIMPL; }
    STDMETHODIMP SetRotation(MF_VIDEO_PROCESSOR_ROTATION) override { return E_NOTIMPL; }
    STDMETHODIMP SetConstrictionSize(SIZE*) override { return E_NOTIMPL; }

private:
    static std::vector<GUID> Subtypes() { return {MFVideoFormat_NV12, MFVideoFormat_YUY2, MFVideoFormat_RGB24}; }
    static DWORD LengthOf(const ComPtr<IMFMediaType>& type) {
        return static_cast<DWORD>(FrameLength(Describe(type.Get())));
    }

    Frame m_frame;
};

ComPtr<IMFTransform> g_lastConverter;

HRESULT WINAPI CreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    if (classId != CLSID_CColorConvertDMO && classId != CLSID_VideoProcessorMFT) {
        return SYSTEM_FUNCTION("ole32", CoCreateInstance)(classId, outer, context, iid, out);
    }
    ENTER_SYSTEM_CALL("CoCreateInstance", classId == CLSID_VideoProcessorMFT ? "video processor" : "colour converter");
    g_lastConverter = MakeCom<Converter>();
    return g_lastConverter->QueryInterface(iid, out);
}

}  // namespace

void InstallConverterStandIns(HMODULE module) {
    g_lastConverter.Reset();
    REPLACE_IMPORT(module, CoCreateInstance, CreateInstance);
}

IMFTransform& LastConverter() {
    Check(g_lastConverter ? S_OK : E_POINTER, "finding a converter");
    return *g_lastConverter;
}

}  // namespace cvdmft::host
