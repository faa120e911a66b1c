#include "util/library/type_conversion_checks.h"

#include <algorithm>
#include <cstring>

#include "util/prop_variant.h"
#include "util/result.h"

namespace cvdmft {
namespace {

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

// Made as the DLL loads, not as a local static: docs/architecture.md says why.
const GUID kNumberedVideoSubtypes[] = {MFVideoFormat_ARGB32, MFVideoFormat_RGB24, MFVideoFormat_RGB555,
                                       MFVideoFormat_RGB565, MFVideoFormat_RGB32, MFVideoFormat_RGB8,
                                       MFVideoFormat_L8,     MFVideoFormat_L16,   MFVideoFormat_D16};

}  // namespace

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
    return std::ranges::any_of(kCodes, [&](const auto& code) { return VideoSubtype(code) == subtype; }) ||
           std::ranges::any_of(kNumberedVideoSubtypes, [&](const GUID& known) { return known == subtype; });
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
