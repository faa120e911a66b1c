// Reading and comparing media types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/device_transform.h"
#include "platform/guids.h"
#include "util/com_ptr.h"
#include "util/format_code.h"
#include "util/frame_size.h"

namespace cvdmft {

struct FrameRate {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

// Video subtypes differ only in their first field: a four-character code or a Direct3D format number.
constexpr GUID VideoSubtype(uint32_t code) {
    GUID subtype = "00000000-0000-0010-8000-00AA00389B71"_guid;
    subtype.Data1 = code;
    return subtype;
}

constexpr GUID VideoSubtype(const char (&code)[5]) {
    return VideoSubtype(MAKEFOURCC(code[0], code[1], code[2], code[3]));
}

// Empty, GUID_NULL or Unknown for a null type and for one that lacks the attribute. A size that is not
// valid counts as missing.
std::optional<FrameSize> FrameSizeOf(IMFAttributes* type);
std::optional<FrameRate> FrameRateOf(IMFAttributes* type);
GUID SubtypeOf(IMFAttributes* type);
FormatCode FormatOf(IMFAttributes* type);

// The size as it is stored, valid or not.
HRESULT ReadFrameSize(IMFAttributes* type, FrameSize& size);
HRESULT ReadString(IMFAttributes& store, const GUID& key, std::wstring& text);

FormatCode GetFormatCode(const GUID& subtype);

// A new type with all the attributes of `type` and the given subtype.
HRESULT CopyWithSubtype(IMFMediaType* type, const GUID& subtype, ComPtr<IMFMediaType>& copy);

inline bool IsStreamStateInactive(DeviceStreamState state) {
    return state == DeviceStreamState_Stop || state == DeviceStreamState_Disabled;
}

// Whether a stream of this category carries photos rather than video.
bool IsPhotoCategory(const GUID& category);

// A missing number counts as 0.
bool HaveSameNumber(IMFAttributes* first, IMFAttributes* second, const GUID& key);

enum class MediaTypeRelation { Other = 0, SmallerOfSameFormat = 1, Identical = 2, NotComparable = 3 };

// S_FALSE for types that differ in nothing but their sample size.
HRESULT GetMediaTypeRelation(IMFMediaType* first, IMFMediaType* second, MediaTypeRelation& relation);

}  // namespace cvdmft
