#include "util/media_types.h"

#include <algorithm>

#include "util/result.h"

namespace cvdmft {
namespace {

FrameSize UnpackSize(UINT64 packed) {
    return {static_cast<int>(packed >> 32), static_cast<int>(packed)};
}

bool HaveSameGuid(IMFAttributes* first, IMFAttributes* second, const GUID& key) {
    GUID a;
    GUID b;
    return SUCCEEDED(first->GetGUID(key, &a)) && SUCCEEDED(second->GetGUID(key, &b)) && a == b;
}

// Made as the DLL loads, not as a local static: docs/architecture.md says why.
const std::pair<GUID, FormatCode> kFormatCodes[] = {
    {MFVideoFormat_YUY2, FormatCode::YUY2},   {MFVideoFormat_MJPG, FormatCode::MJPG},
    {MFImageFormat_JPEG, FormatCode::MJPG},   {MFVideoFormat_I420, FormatCode::I420},
    {MFVideoFormat_RGB24, FormatCode::RGB24}, {MFVideoFormat_H264, FormatCode::H264},
    {VideoSubtype("AVC1"), FormatCode::AVC1}, {MFVideoFormat_YV12, FormatCode::YV12},
    {MFVideoFormat_NV12, FormatCode::NV12},   {MFVideoFormat_L8, FormatCode::L8},
};

}  // namespace

std::optional<FrameSize> FrameSizeOf(IMFAttributes* type) {
    const FrameSize size = UnpackSize(type ? MFGetAttributeUINT64(type, MF_MT_FRAME_SIZE, 0) : 0);
    return size.IsValid() ? std::optional(size) : std::nullopt;
}

std::optional<FrameRate> FrameRateOf(IMFAttributes* type) {
    UINT64 packed = 0;
    if (!type || FAILED(type->GetUINT64(MF_MT_FRAME_RATE, &packed))) {
        return std::nullopt;
    }
    return FrameRate{static_cast<uint32_t>(packed >> 32), static_cast<uint32_t>(packed)};
}

GUID SubtypeOf(IMFAttributes* type) {
    GUID subtype;
    return type && SUCCEEDED(type->GetGUID(MF_MT_SUBTYPE, &subtype)) ? subtype : GUID{};
}

FormatCode FormatOf(IMFAttributes* type) {
    return GetFormatCode(SubtypeOf(type));
}

HRESULT ReadString(IMFAttributes& store, const GUID& key, std::wstring& text) {
    wchar_t* allocated = nullptr;
    UINT32 length = 0;
    const HRESULT hr = store.GetAllocatedString(key, &allocated, &length);
    const CoTaskMemPtr<wchar_t> owner(allocated);
    text = allocated ? allocated : L"";
    return hr;
}

FormatCode GetFormatCode(const GUID& subtype) {
    const auto found = std::ranges::find_if(kFormatCodes, [&](const auto& row) { return row.first == subtype; });
    return found != std::end(kFormatCodes) ? found->second : FormatCode::Unknown;
}

HRESULT CopyWithSubtype(IMFMediaType* type, const GUID& subtype, ComPtr<IMFMediaType>& copy) {
    RETURN_IF_NULL(type, E_INVALIDARG);
    ComPtr<IMFMediaType> result;
    RETURN_IF_FAILED(MFCreateMediaType(result.Put()));
    RETURN_IF_FAILED(type->CopyAllItems(result.Get()));
    RETURN_IF_FAILED(result->SetGUID(MF_MT_SUBTYPE, subtype));
    copy = std::move(result);
    return S_OK;
}

bool IsPhotoCategory(const GUID& category) {
    return category == PINNAME_IMAGE || category == PINNAME_VIDEO_STILL;
}

HRESULT ReadFrameSize(IMFAttributes* type, FrameSize& size) {
    UINT64 packed = 0;
    RETURN_IF_FAILED(type->GetUINT64(MF_MT_FRAME_SIZE, &packed));
    size = UnpackSize(packed);
    return S_OK;
}

bool HaveSameNumber(IMFAttributes* first, IMFAttributes* second, const GUID& key) {
    return MFGetAttributeUINT32(first, key, 0) == MFGetAttributeUINT32(second, key, 0);
}

HRESULT GetMediaTypeRelation(IMFMediaType* first, IMFMediaType* second, MediaTypeRelation& relation) {
    relation = MediaTypeRelation::NotComparable;
    if (!first || !second) {
        return S_OK;
    }
    FrameSize a;
    FrameSize b;
    RETURN_IF_FAILED(ReadFrameSize(first, a));
    RETURN_IF_FAILED(ReadFrameSize(second, b));
    if (!HaveSameGuid(first, second, MF_MT_MAJOR_TYPE)) {
        return S_OK;
    }

    if (!HaveSameGuid(first, second, MF_MT_SUBTYPE) || b.width > a.width || b.height > a.height) {
        relation = MediaTypeRelation::Other;
    } else if (a != b) {
        relation = MediaTypeRelation::SmallerOfSameFormat;
    } else if (HaveSameNumber(first, second, MF_MT_SAMPLE_SIZE)) {
        relation = MediaTypeRelation::Identical;
    } else {
        return S_FALSE;
    }
    return S_OK;
}

}  // namespace cvdmft
