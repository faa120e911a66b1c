#include "framepath/row_packer.h"

#include "util/buffer_lock.h"
#include "util/samples.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr const char* kRemovePitch = "COutPin::RemovePitchImageSample_Blur";
constexpr const char* kRecoverPitch = "COutPin::RecoverPitchImageSample_Blur";

// The sample's buffer if it is longer than the picture in it.
ComPtr<IMFMediaBuffer> PaddedBufferOf(IMFSample& sample, FrameSize size) {
    ComPtr<IMFMediaBuffer> buffer;
    if (FAILED(GetContiguousBuffer(sample, {kRemovePitch}, buffer)) || !buffer) {
        return {};
    }
    const size_t length = FrameLengthOf(sample);
    DbgPrintAs(kRemovePitch, "dwInBufLength = %d\n\n", static_cast<int>(length));
    if (length == size.Yuy2Length()) {
        DbgPrintAs(kRemovePitch, "buffer length no pitch\n\n");
    }
    return length > size.Yuy2Length() ? buffer : nullptr;
}

bool HasRoomForRows(IMFMediaBuffer& buffer, LONG pitch, FrameSize size) {
    DWORD room = 0;
    return pitch >= size.width * 2 && SUCCEEDED(buffer.GetMaxLength(&room)) && room >= size.PitchedYuy2Length(pitch);
}

}  // namespace

PackedFrame RowPacker::RemovePitchImageSample_Blur(ComPtr<IMFSample>& sample, FrameSize size) {
    const TraceScope trace(kRemovePitch);
    DbgPrint("<DMFT>  pFromMediaType orgWidth = %d,  orgHeight = %d \n", size.width, size.height);
    const ComPtr<IMFMediaBuffer> padded = PaddedBufferOf(*sample, size);
    const Buffer2DLock rows(padded.Get());
    if (!rows) {
        return {};
    }
    DbgPrintAs(kRemovePitch, "lSrcPitch = %d\n\n", rows.Pitch());
    if (!HasRoomForRows(*padded, rows.Pitch(), size)) {
        return {};
    }
    const PackedFrame packed{sample, m_pool.TakeMemoryBuffer(static_cast<DWORD>(size.Yuy2Length()))};
    BufferLock copy(packed.copy.Get());
    if (!copy) {
        return {};
    }
    const int rowLength = size.width * 2;
    MFCopyImage(copy.Room().data(), rowLength, rows.FirstRow(), rows.Pitch(), rowLength, size.height);
    copy.SetLength(size.Yuy2Length());
    return SUCCEEDED(ReplaceSample(sample, packed.copy.Get())) ? packed : PackedFrame{};
}

void RowPacker::RecoverPitchImageSample_Blur(ComPtr<IMFSample>& sample, const PackedFrame& packed, FrameSize size) {
    const TraceScope trace(kRecoverPitch);
    DbgPrint("<DMFT>  orgWidth = % d,  orgHeight = %d \n", size.width, size.height);
    if (!packed.copy || FirstBufferOf(*sample) != packed.copy) {
        DbgPrintAs(kRecoverPitch, "buffer length no pitch\n\n");
        return;
    }
    const BufferLock copy(packed.copy.Get());
    const Buffer2DLock rows(FirstBufferOf(*packed.pitched).Get());
    if (copy && rows) {
        DbgPrintAs(kRecoverPitch, "lSrcPitch = %d\n\n", rows.Pitch());
        const int rowLength = size.width * 2;
        MFCopyImage(rows.FirstRow(), rows.Pitch(), copy.Room().data(), rowLength, rowLength, size.height);
        sample = packed.pitched;
    }
}

}  // namespace cvdmft
