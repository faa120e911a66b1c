#include "processors/vp_privacy.h"

#include <algorithm>

#include "util/media_types.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {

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
    if (!Query<IMF2DBuffer>(frame.Buffer()) && WritePicture(frame)) {
        return S_OK;
    }
    const ComPtr<IMFMediaBuffer> picture = NewPictureBuffer();
    return picture ? ReplaceSample(sample, picture.Get()) : DMFT_E_FRAME_DROPPED;
}

ComPtr<IMFMediaBuffer> VP_Privacy::BufferInPlaceOf(IMFSample& sample, FrameSize size) {
    ComPtr<IMFMediaBuffer> frame;
    sample.ConvertToContiguousBuffer(frame.Put());
    return Prepare(BufferLock(frame.Get()).Data(), size) ? NewPictureBuffer() : nullptr;
}

ComPtr<IMFMediaBuffer> VP_Privacy::NewPictureBuffer() {
    const ComPtr<IMFMediaBuffer> buffer = m_buffers.TakeMemoryBuffer(static_cast<DWORD>(m_picture.Data().size()));
    BufferLock target(buffer.Get());
    return WritePicture(target) ? buffer : nullptr;
}

// An application can read a buffer to its end, and even a fresh one may lie where a frame of the camera lay.
bool VP_Privacy::WritePicture(BufferLock& target) const {
    const ConstBytes picture = m_picture.Data();
    const Bytes room = target.Room();
    if (room.size() < picture.size()) {
        return false;
    }
    std::fill(std::ranges::copy(picture, room.begin()).out, room.end(), uint8_t{0});
    target.SetLength(picture.size());
    return true;
}

bool VP_Privacy::Prepare(ConstBytes frame, FrameSize size) {
    TraceSampleProcess();
    return m_picture.Prepare(frame, {{m_dstFormat, size}, m_flags, m_mode != Mode::InPlace});
}

}  // namespace cvdmft
