#include "processors/library/sample_rows.h"

#include <cstring>

#include "util/buffer_lock.h"
#include "util/media_types.h"
#include "util/result.h"

namespace cvdmft {
namespace {

enum class Gaps { Close, Open };

// Closing starts with the first row and opening with the last, so that no row is overwritten before it has moved.
void MoveRows(uint8_t* rows, size_t pitch, size_t rowLength, size_t count, Gaps gaps) {
    for (size_t done = 0; done < count; ++done) {
        if (gaps == Gaps::Close) {
            std::memmove(rows + done * rowLength, rows + done * pitch, rowLength);
        } else {
            const size_t row = count - 1 - done;
            std::memmove(rows + row * pitch, rows + row * rowLength, rowLength);
        }
    }
}

HRESULT ChangeGaps(IMFSample& sample, IMFMediaType* type, Gaps gaps, const char* function) {
    ComPtr<IMFMediaBuffer> buffer;
    if (const HRESULT hr = GetContiguousBuffer(sample, {function}, buffer); FAILED(hr)) {
        return hr;
    }
    DWORD room = 0;
    RETURN_IF_FAILED(buffer->GetMaxLength(&room));
    const Buffer2DLock rows(buffer.Get());
    RETURN_IF_NULL(rows, E_NOINTERFACE);
    DbgPrintAs(function, "lSrcPitch = %d\n\n", rows.Pitch());

    const FrameSize size = FrameSizeOf(type).value_or(FrameSize{});
    if (rows.Pitch() > size.width * 2) {
        if (room < size.PitchedYuy2Length(rows.Pitch())) {
            RETURN_FAILURE(MF_E_BUFFERTOOSMALL);
        }
        MoveRows(rows.FirstRow(), rows.Pitch(), size.width * 2, size.height, gaps);
    }
    return S_OK;
}

}  // namespace

HRESULT RemovePitchImageSample_Blur(IMFSample& sample, IMFMediaType* type) {
    return ChangeGaps(sample, type, Gaps::Close, "VP_Blur::RemovePitchImageSample_Blur");
}

HRESULT RecoverPitchImageSample_Blur(IMFSample& sample, IMFMediaType* type) {
    return ChangeGaps(sample, type, Gaps::Open, "VP_Blur::RecoverPitchImageSample_Blur");
}

HRESULT CopySampleBuffers(IMFSample& to, IMFSample& from) {
    DWORD count = 0;
    RETURN_IF_FAILED(from.GetBufferCount(&count));
    RETURN_IF_FAILED(to.RemoveAllBuffers());
    for (DWORD index = 0; index < count; ++index) {
        ComPtr<IMFMediaBuffer> buffer;
        RETURN_IF_FAILED(from.GetBufferByIndex(index, buffer.Put()));
        RETURN_IF_FAILED(to.AddBuffer(buffer.Get()));
    }
    return S_OK;
}

}  // namespace cvdmft
