#include "util/media_types.h"

#include <algorithm>
#include <cstring>

#include "platform/guids.h"
#include "util/prop_variant.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// Video subtypes differ only in their first field: a four-character code or a Direct3D format number.
constexpr GUID VideoSubtype(uint32_t code) {
    GUID subtype = "00000000-0000-0010-8000-00AA00389B71"_guid;
    subtype.Data1 = code;
    return subtype;
}

constexpr GUID VideoSubtype(const char (&code)[5]) {
    return VideoSubtype(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

HRESULT ReadFrameSize(IMFAttributes* type, FrameSize& size) {
    UINT64 packed = 0;
    RETURN_IF_FAILED(type->GetUINT64(MF_MT_FRAME_SIZE, &packed));
    size = {static_cast<int>(packed >> 32), static_cast<int>(packed)};
    return S_OK;
}

bool HaveSameGuid(IMFAttributes* first, IMFAttributes* second, const GUID& key) {
    GUID a;
    GUID b;
    return SUCCEEDED(first->GetGUID(key, &a)) && SUCCEEDED(second->GetGUID(key, &b)) && a == b;
}

// A missing number counts as 0.
bool HaveSameNumber(IMFAttributes* first, IMFAttributes* second, const GUID& key) {
    return MFGetAttributeUINT32(first, key, 0) == MFGetAttributeUINT32(second, key, 0);
}

bool HaveSameRate(IMFAttributes* first, IMFAttributes* second) {
    const FrameRate a = FrameRateOf(first).value_or(FrameRate{1, 1});
    const FrameRate b = FrameRateOf(second).value_or(FrameRate{1, 1});
    return uint64_t{a.numerator} * b.denominator == uint64_t{b.numerator} * a.denominator;
}

// A type without an aperture shows its whole frame.
MFVideoArea ApertureOf(IMFAttributes* type, FrameSize size) {
    MFVideoArea area{};
    if (FAILED(type->GetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<UINT8*>(&area), sizeof(area), nullptr))) {
        return {{}, {}, {size.width, size.height}};
    }
    return area;
}

}  // namespace

std::optional<FrameSize> FrameSizeOf(IMFAttributes* type) {
    const UINT64 packed = type ? MFGetAttributeUINT64(type, MF_MT_FRAME_SIZE, 0) : 0;
    const FrameSize size{static_cast<int>(packed >> 32), static_cast<int>(packed)};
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
    static const std::pair<GUID, FormatCode> kCodes[] = {
        {MFVideoFormat_YUY2, FormatCode::YUY2},   {MFVideoFormat_MJPG, FormatCode::MJPG},
        {MFImageFormat_JPEG, FormatCode::MJPG},   {MFVideoFormat_I420, FormatCode::I420},
        {MFVideoFormat_RGB24, FormatCode::RGB24}, {MFVideoFormat_H264, FormatCode::H264},
        {VideoSubtype("AVC1"), FormatCode::AVC1}, {MFVideoFormat_YV12, FormatCode::YV12},
        {MFVideoFormat_NV12, FormatCode::NV12},   {MFVideoFormat_L8, FormatCode::L8},
    };
    const auto found = std::ranges::find_if(kCodes, [&](const auto& row) { return row.first == subtype; });
    return found != std::end(kCodes) ? found->second : FormatCode::Unknown;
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

HRESULT CompareMediaTypes(IMFMediaType* first, IMFMediaType* second, bool& equal) {
    equal = false;
    RETURN_IF_NULL(first && second, E_INVALIDARG);
    FrameSize a;
    FrameSize b;
    RETURN_IF_FAILED(ReadFrameSize(first, a));
    RETURN_IF_FAILED(ReadFrameSize(second, b));

    const GUID numbers[] = {MF_MT_VIDEO_ROTATION, MF_MT_VIDEO_NOMINAL_RANGE, MF_MT_VIDEO_PRIMARIES,
                            MF_MT_INTERLACE_MODE};
    const MFVideoArea apertures[] = {ApertureOf(first, a), ApertureOf(second, b)};
    equal = a == b && HaveSameRate(first, second) &&
            std::ranges::all_of(numbers, [&](const GUID& key) { return HaveSameNumber(first, second, key); }) &&
            std::memcmp(&apertures[0], &apertures[1], sizeof(MFVideoArea)) == 0;
    return S_OK;
}

HRESULT CopyMissingAttributes(IMFAttributes* source, IMFAttributes* target) {
    RETURN_IF_NULL(source && target, E_INVALIDARG);
    UINT32 count = 0;
    RETURN_IF_FAILED(source->GetCount(&count));
    for (UINT32 index = 0; index < count; ++index) {
        GUID key;
        PropVariant value;
        RETURN_IF_FAILED(source->GetItemByIndex(index, &key, &value));
        if (FAILED(target->GetItem(key, nullptr))) {
            RETURN_IF_FAILED(target->SetItem(key, value));
        }
    }
    return S_OK;
}

bool IsUncompressedVideoSubtype(const GUID& subtype) {
    static constexpr char kCodes[][5] = {"AI44", "AYUV", "YUY2", "YVYU", "YVU9", "UYVY", "NV11", "NV12", "YV12",
                                         "I420", "IYUV", "Y210", "Y216", "Y410", "Y416", "Y41P", "Y41T", "Y42T",
                                         "P210", "P216", "P010", "P016", "v210", "v216", "v410"};
    static const GUID kNumbered[] = {MFVideoFormat_ARGB32, MFVideoFormat_RGB24, MFVideoFormat_RGB555,
                                     MFVideoFormat_RGB565, MFVideoFormat_RGB32, MFVideoFormat_RGB8,
                                     MFVideoFormat_L8,     MFVideoFormat_L16,   MFVideoFormat_D16};
    return std::ranges::any_of(kCodes, [&](const auto& code) { return VideoSubtype(code) == subtype; }) ||
           std::ranges::any_of(kNumbered, [&](const GUID& known) { return known == subtype; });
}

HRESULT GetXvpConversionFlags(IMFMediaType* input, IMFMediaType* output, XvpConversionFlags& flags) {
    RETURN_IF_NULL(input && output, E_INVALIDARG);
    GUID from;
    GUID to;
    RETURN_IF_FAILED(input->GetGUID(MF_MT_SUBTYPE, &from));
    RETURN_IF_FAILED(output->GetGUID(MF_MT_SUBTYPE, &to));
    flags = {.jpegTarget = (from == MFVideoFormat_YV12 || from == MFVideoFormat_NV12) && to == MFImageFormat_JPEG};
    if (!flags.jpegTarget) {
        return S_OK;
    }

    FrameSize inputSize;
    FrameSize outputSize;
    RETURN_IF_FAILED(ReadFrameSize(input, inputSize));
    RETURN_IF_FAILED(ReadFrameSize(output, outputSize));
    flags.conversionNeeded =
        inputSize != outputSize || MFGetAttributeUINT32(input, MF_MT_VIDEO_NOMINAL_RANGE, 0) != MFNominalRange_0_255;
    return S_OK;
}

}  // namespace cvdmft
