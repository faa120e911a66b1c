// The system's colour converter and video processor, one frame at a time. A wrapper has no lock: its owner
// serialises the calls. Until MftInit has succeeded, whatever needs the transform gives MF_E_NOT_INITIALIZED.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "imaging/frame.h"
#include "util/com_ptr.h"

namespace cvdmft {

// Releases the interface, if there is one, and empties the pointer, so that it is released once only.
template <typename Interface>
void SafeRelease(Interface*& object) {
    if (Interface* held = std::exchange(object, nullptr)) {
        held->Release();
    }
}

class MftWrapper {
public:
    // Does nothing to a wrapper that is initialised. A failure leaves it empty.
    HRESULT MftInit(const GUID& inputSubtype, const GUID& outputSubtype, FrameSize size);
    HRESULT MftUninit();

    // Makes the output sample if none is given.
    HRESULT ProcessSample(IMFSample* input, ComPtr<IMFSample>& output);

    HRESULT ConvertBufferToMediaSample(ConstBytes bytes, LONGLONG time, ComPtr<IMFSample>& sample) const;
    static HRESULT ConvertMediaSampleToBuffer(IMFSample* sample, std::vector<uint8_t>& bytes);

protected:
    enum class Kind { ColorConverter, VideoProcessor };

    explicit MftWrapper(Kind kind) : m_kind(kind) {}

    // `output` may be `input`. E_UNEXPECTED, and zeros in `output`, if the result does not fit.
    HRESULT Convert(ConstBytes input, Bytes output, LONGLONG time);

    ComPtr<IMFTransform> m_pVPMFT;
    ComPtr<IMFVideoProcessorControl> m_control;
    ComPtr<IMFMediaType> m_inputType;
    FrameSize m_size;

private:
    HRESULT CreateTransform(const GUID& inputSubtype, const GUID& outputSubtype, FrameSize size);
    bool IsColorConverter() const { return m_kind == Kind::ColorConverter; }
    std::string NameOf(const char* method) const;

    const Kind m_kind;
    ComPtr<IMFMediaType> m_outputType;
    DWORD m_cbInBufSize = 0;
    DWORD m_cbOutBufsize = 0;
};

class MftColorConvert : public MftWrapper {
public:
    MftColorConvert() : MftWrapper(Kind::ColorConverter) {}

    HRESULT ProcessBuffer(ConstBytes input, Bytes output, LONGLONG time);
};

class MftVideoProcess : public MftWrapper {
public:
    MftVideoProcess() : MftWrapper(Kind::VideoProcessor) {}

    // In place.
    HRESULT ProcessBuffer(Bytes frame, LONGLONG time);

    HRESULT SetRotation(UINT32 degrees);
    // The area is kept inside the frame. A factor that is not positive does nothing.
    HRESULT SetZoom(int originX, int originY, float factor);
};

}  // namespace cvdmft
