// Reading and comparing media types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/device_transform.h"
#include "util/com_ptr.h"
#include "util/format_code.h"
#include "util/frame_size.h"

namespace cvdmft {

struct FrameRate {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

// Empty, GUID_NULL or Unknown for a null type and for one that lacks the attribute. A size that is not
// valid counts as missing.
std::optional<FrameSize> FrameSizeOf(IMFAttributes* type);
std::optional<FrameRate> FrameRateOf(IMFAttributes* type);
GUID SubtypeOf(IMFAttributes* type);
FormatCode FormatOf(IMFAttributes* type);

HRESULT ReadString(IMFAttributes& store, const GUID& key, std::wstring& text);

FormatCode GetFormatCode(const GUID& subtype);

// A new type with all the attributes of `type` and the given subtype.
HRESULT CopyWithSubtype(IMFMediaType* type, const GUID& subtype, ComPtr<IMFMediaType>& copy);

inline bool IsStreamStateInactive(DeviceStreamState state) {
    return state == DeviceStreamState_Stop || state == DeviceStreamState_Disabled;
}

// Whether a stream of this category carries photos rather than video.
bool IsPhotoCategory(const GUID& category);

enum class MediaTypeRelation { Other = 0, SmallerOfSameFormat = 1, Identical = 2, NotComparable = 3 };

// S_FALSE for types that differ in nothing but their sample size.
HRESULT GetMediaTypeRelation(IMFMediaType* first, IMFMediaType* second, MediaTypeRelation& relation);

// Compares the pictures that two types describe, whatever their formats.
HRESULT CompareMediaTypes(IMFMediaType* first, IMFMediaType* second, bool& equal);

HRESULT CopyMissingAttributes(IMFAttributes* source, IMFAttributes* target);

bool IsUncompressedVideoSubtype(const GUID& subtype);

struct XvpConversionFlags {
    bool jpegTarget = false;
    bool conversionNeeded = true;
};

HRESULT GetXvpConversionFlags(IMFMediaType* input, IMFMediaType* output, XvpConversionFlags& flags);

}  // namespace cvdmft
