#pragma once

#include "processors/privacy_picture.h"
#include "processors/stream_services.h"
#include "processors/video_processor.h"
#include "util/buffer_pool.h"

namespace cvdmft {

// Replaces the frame by the privacy picture, in the pin's output type. S_OK promises that the sample holds the
// picture, with its length, and nothing of the camera's frame; any other result drops the frame.
class VP_Privacy : public CBaseVideoProcessor {
public:
    static constexpr std::string_view kName = "VP_Privacy";

    // Where the picture goes: into a new buffer of the sample, into a new sample, or over the frame. InPlace falls
    // back on a new sample if the picture does not fit, if the buffer may have gaps that a lock does not show, or
    // if it cannot tell the order of the picture's rows.
    enum class Mode { NewBuffer = 0, NewSample = 1, InPlace = 2 };

    VP_Privacy(const GUID& set, ULONG id, IStreamServices& transform);

    // For the coming frame. Except with NewBuffer, `flags` are added to the conversion's.
    void SetMode(Mode mode, uint32_t flags);

    void OnPropertyChange(const PropertyChange& change) override;
    void ChangeMediaType(IMFMediaType* outputType) override;
    HRESULT ProcessManagedSample(CSampleManager* manager) override;
    HRESULT Process(ComPtr<IMFSample>& sample, IMFMediaType* type) override;
    HRESULT Process(BufferLock& frame, FrameSize size) override;

private:
    void TraceSampleProcess() const override;
    HRESULT Process_Blur(ComPtr<IMFSample>& sample, FrameSize size);
    HRESULT Process_Blur2(ComPtr<IMFSample>& sample, FrameSize size);

    bool Prepare(ConstBytes frame, FrameSize size);
    bool WritePicture(BufferLock& target) const;
    bool IsTopDownRgb() const;
    // These give a buffer that holds the picture; null after a failure.
    ComPtr<IMFMediaBuffer> BufferInPlaceOf(IMFSample& sample, FrameSize size);
    ComPtr<IMFMediaBuffer> NewPictureBuffer(FrameSize size);
    ComPtr<IMFMediaBuffer> NewTopDownBuffer(FrameSize size);

    Mode m_mode = Mode::NewBuffer;
    uint32_t m_flags = 0;
    FormatCode m_dstFormat = FormatCode::Unknown;
    PrivacyPicture m_picture;
    BufferPool m_buffers;
};

}  // namespace cvdmft
