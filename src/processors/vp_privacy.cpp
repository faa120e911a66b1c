#include "processors/vp_privacy.h"

#include <algorithm>

#include "util/media_types.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {
namespace {

// An application can read a buffer to its end, and even a fresh one may lie where a frame of the camera lay.
void Overwrite(Bytes room, ConstBytes content) {
    CopyBytes(content, room);
    std::ranges::fill(room.subspan(content.size()), uint8_t{0});
}

}  // namespace

VP_Privacy::VP_Privacy(const GUID& set, ULONG id, IStreamServices& transform)
    : CBaseVideoProcessor(set, id, {kName, kPrivacyPriority, Takes::Sample}),
      m_picture(transform.State().jpegMarker, transform.State().m_deviceConfig.alwaysResize) {}

void VP_Privacy::SetMode(Mode mode, uint32_t flags) {
    m_mode = mode;
    m_flags = mode == Mode::NewBuffer ? 0 : flags;
}

void VP_Privacy::OnPropertyChange(const PropertyChange& change) {
    if (!change.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_PRIVACY)) {
        return;
    }
    m_bEnableProcess = !change.IsDefault();
    if (change.IsDefault()) {
        DbgPrintAt("Privacy disable\n");
    } else {
        DbgPrintAt("Privacy enable\n");
    }
}

void VP_Privacy::ChangeMediaType(IMFMediaType* outputType) {
    m_dstFormat = FormatOf(outputType);
    DbgPrintAt("dstFormat %d\n", static_cast<int>(m_dstFormat));
}

HRESULT VP_Privacy::ProcessManagedSample(CSampleManager* manager) {
    const HRESULT hr = ExceptionBoundary([&] { return CBaseVideoProcessor::ProcessManagedSample(manager); });
    return hr == S_OK ? S_OK : DMFT_E_FRAME_DROPPED;
}

HRESULT VP_Privacy::Process(ComPtr<IMFSample>& sample, IMFMediaType* type) {
    const FrameSize size = FrameSizeOf(type).value_or(FrameSize{});
    switch (m_mode) {
    case Mode::NewSample:
        return Process_Blur(sample, size);
    case Mode::InPlace:
        return Process_Blur2(sample, size);
    case Mode::NewBuffer:
        break;
    }
    const ComPtr<IMFMediaBuffer> picture = BufferInPlaceOf(*sample, size);
    return picture ? ReplaceBuffers(*sample, picture.Get()) : DMFT_E_FRAME_DROPPED;
}

HRESULT VP_Privacy::Process(BufferLock& frame, FrameSize size) {
    return Prepare(frame.Data(), size) && WritePicture(frame) ? S_OK : S_FALSE;
}

void VP_Privacy::TraceSampleProcess() const {
    DbgPrintAs("VP_Privacy::Process", "VP_Privacy Sample Process\n\n");
}

HRESULT VP_Privacy::Process_Blur(ComPtr<IMFSample>& sample, FrameSize size) {
    const ComPtr<IMFMediaBuffer> picture = BufferInPlaceOf(*sample, size);
    return picture ? ReplaceSample(sample, picture.Get()) : DMFT_E_FRAME_DROPPED;
}

HRESULT VP_Privacy::Process_Blur2(ComPtr<IMFSample>& sample, FrameSize size) {
    DbgPrintAt("OringinLen = %d\n\n", static_cast<int>(FrameLengthOf(*sample)));
    BufferLock frame =
        LockFrame(*sample, {"VP_Privacy::Process_Blur2", "pInMediaBuffer", "OringinLen", "OriginBuffer"});
    if (!frame || !Prepare(frame.Data(), size)) {
        return DMFT_E_FRAME_DROPPED;
    }
    if (!Query<IMF2DBuffer>(frame.Buffer()) && !IsTopDownRgb() && WritePicture(frame)) {
        return S_OK;
    }
    const ComPtr<IMFMediaBuffer> picture = NewPictureBuffer(size);
    return picture ? ReplaceSample(sample, picture.Get()) : DMFT_E_FRAME_DROPPED;
}

ComPtr<IMFMediaBuffer> VP_Privacy::BufferInPlaceOf(IMFSample& sample, FrameSize size) {
    ComPtr<IMFMediaBuffer> frame;
    sample.ConvertToContiguousBuffer(frame.Put());
    return Prepare(BufferLock(frame.Get()).Data(), size) ? NewPictureBuffer(size) : nullptr;
}

ComPtr<IMFMediaBuffer> VP_Privacy::NewPictureBuffer(FrameSize size) {
    if (IsTopDownRgb()) {
        return NewTopDownBuffer(size);
    }
    const ComPtr<IMFMediaBuffer> buffer = m_buffers.TakeMemoryBuffer(static_cast<DWORD>(m_picture.Data().size()));
    BufferLock target(buffer.Get());
    return WritePicture(target) ? buffer : nullptr;
}

bool VP_Privacy::IsTopDownRgb() const {
    return m_dstFormat == FormatCode::RGB24 && (m_flags & ConvertOptions::kTopDown) != 0;
}

// RGB24 in a plain buffer is read from the bottom up. Only a two-dimensional one can say that its rows run downward.
ComPtr<IMFMediaBuffer> VP_Privacy::NewTopDownBuffer(FrameSize size) {
    const ComPtr<IMFMediaBuffer> buffer = m_buffers.Take2DBuffer(size.width, size.height, MFVideoFormat_RGB24.Data1);
    const Buffer2DLock rows(buffer.Get());
    const int rowLength = size.width * 3;
    if (!rows || rows.Pitch() < rowLength) {
        return nullptr;
    }
    const size_t pitch = rows.Pitch();
    for (int row = 0; row < size.height; ++row) {
        Overwrite({rows.FirstRow() + row * pitch, pitch}, m_picture.Data().subspan(row * rowLength, rowLength));
    }
    return SUCCEEDED(buffer->SetCurrentLength(static_cast<DWORD>(size.Rgb24Length()))) ? buffer : nullptr;
}

bool VP_Privacy::WritePicture(BufferLock& target) const {
    const ConstBytes picture = m_picture.Data();
    const Bytes room = target.Room();
    if (room.size() < picture.size()) {
        return false;
    }
    Overwrite(room, picture);
    target.SetLength(picture.size());
    return true;
}

bool VP_Privacy::Prepare(ConstBytes frame, FrameSize size) {
    TraceSampleProcess();
    return m_picture.Prepare(frame, {{m_dstFormat, size}, m_flags, m_mode != Mode::InPlace});
}

}  // namespace cvdmft
