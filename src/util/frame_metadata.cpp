#include "util/frame_metadata.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/camera_controls.h"
#include "platform/guids.h"
#include "util/buffer_lock.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// Items come at any alignment. Empty if the bytes are too few.
template <typename Record>
std::optional<Record> ReadRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof(Record)) {
        return std::nullopt;
    }
    Record record;
    std::memcpy(&record, bytes.data(), sizeof(record));
    return record;
}

// `bytes` runs from the item to the end of the buffer. The Flags word counts wherever the buffer holds it, whatever
// the item's size says: an IR frame must not pass for a colour one. The Reserved word counts only inside the item as
// well, and is 0 otherwise.
std::optional<FrameIllumination> ReadIlluminationItem(std::span<const uint8_t> bytes, uint32_t size) {
    constexpr size_t kFlagsEnd = offsetof(KSCAMERA_METADATA_FRAMEILLUMINATION, Reserved);
    if (bytes.size() < kFlagsEnd) {
        return std::nullopt;
    }
    KSCAMERA_METADATA_FRAMEILLUMINATION item{};
    const bool hasReserved = std::min<size_t>(bytes.size(), size) >= sizeof(item);
    std::memcpy(&item, bytes.data(), hasReserved ? sizeof(item) : kFlagsEnd);
    DbgPrint("<DMFT_metadata> MetadataId_FrameIllumination->Flags = %I64d\n", uint64_t{item.Flags});
    return FrameIllumination{item.Flags, item.Reserved};
}

void TraceMissingMetadata(HRESULT hr) {
    DbgPrint("<DMFT_metadata> MFSampleExtension_CaptureMetadata not found, hr=0x%08X\n", hr);
}

void TraceIlluminationAttribute(IMFAttributes& metadata) {
    UINT64 enabled = 0;
    if (const HRESULT hr = metadata.GetUINT64(MF_CAPTURE_METADATA_FRAME_ILLUMINATION, &enabled); FAILED(hr)) {
        DbgPrint("<DMFT_metadata> MF_CAPTURE_METADATA_FRAME_ILLUMINATION found, get value failed, hr=0x%08X\n", hr);
    } else {
        DbgPrint("<DMFT_metadata> MF_CAPTURE_METADATA_FRAME_ILLUMINATION found, illuminationEnabled = %I64d\n",
                 enabled);
    }
}

HRESULT ReadRawStream(IMFAttributes& metadata, FrameIllumination& illumination, MetadataTrace trace) {
    TraceIlluminationAttribute(metadata);
    ComPtr<IMFMediaBuffer> buffer;
    if (const HRESULT hr = metadata.GetUnknown(MF_CAPTURE_METADATA_FRAME_RAWSTREAM, IID_PPV_ARGS(buffer.Put()));
        FAILED(hr)) {
        DbgPrint("<DMFT_metadata> MF_CAPTURE_METADATA_FRAME_RAWSTREAM found, get value failed, hr=0x%08X\n", hr);
        return hr;
    }
    const BufferLock items(buffer.Get());
    DbgPrint("<DMFT_metadata> MF_CAPTURE_METADATA_FRAME_RAWSTREAM found, len=%d\n",
             static_cast<int>(items.Data().size()));
    illumination = FindIlluminationItem(items.Data(), trace).value_or(FrameIllumination{});
    return items.Status();
}

}  // namespace

std::optional<FrameIllumination> FindIlluminationItem(std::span<const uint8_t> items, MetadataTrace trace) {
    auto header = ReadRecord<KSCAMERA_METADATA_ITEMHEADER>(items);
    if (header && trace != MetadataTrace::Brief) {
        DbgPrint("<DMFT_metadata> HeaderSize = %d, MetadataId = %d\n", header->Size, header->MetadataId);
    }
    if (!header || header->Size == 0) {
        return std::nullopt;
    }
    while (header) {
        if (header->MetadataId == MetadataId_FrameIllumination) {
            return ReadIlluminationItem(items, header->Size);
        }
        if (header->Size < sizeof(*header) || header->Size > items.size()) {
            break;
        }
        if (trace == MetadataTrace::EveryItem) {
            DbgPrint("<DMFT_metadata> pHeader->MetadataId = %d\n", header->MetadataId);
        }
        items = items.subspan(header->Size);
        header = ReadRecord<KSCAMERA_METADATA_ITEMHEADER>(items);
    }
    if (trace != MetadataTrace::Brief) {
        DbgPrint("<DMFT_metadata> Can't find MetadataId_FrameIllumination\n");
    }
    return std::nullopt;
}

HRESULT ReadFrameIllumination(IMFSample& sample, FrameIllumination& illumination, MetadataTrace trace) {
    illumination = {};
    ComPtr<IMFAttributes> metadata;
    if (const HRESULT hr = sample.GetUnknown(MFSampleExtension_CaptureMetadata, IID_PPV_ARGS(metadata.Put()));
        FAILED(hr)) {
        TraceMissingMetadata(hr);
        return hr;
    }
    return ReadRawStream(*metadata, illumination, trace);
}

HRESULT GetFrameIlluminationFromSample(IMFSample& sample, uint32_t& flags) {
    FrameIllumination illumination;
    const HRESULT hr = ReadFrameIllumination(sample, illumination, MetadataTrace::Brief);
    flags = illumination.flags;
    return hr;
}

HRESULT GetFrameIlluminationFromMetadata(IMFAttributes* metadata, uint32_t& flags) {
    flags = 0;
    if (!metadata) {
        TraceMissingMetadata(S_OK);
        return S_OK;
    }
    FrameIllumination illumination;
    const HRESULT hr = ReadRawStream(*metadata, illumination, MetadataTrace::Brief);
    flags = illumination.flags;
    return hr;
}

void RemovePictureMetadata(IMFSample& sample) {
    sample.DeleteItem(MFSampleExtension_PhotoThumbnail);
    ComPtr<IMFAttributes> metadata;
    if (SUCCEEDED(sample.GetUnknown(MFSampleExtension_CaptureMetadata, IID_PPV_ARGS(metadata.Put())))) {
        metadata->DeleteItem(MF_CAPTURE_METADATA_FACEROIS);
    }
}

}  // namespace cvdmft
