// The types that an output pin offers beyond the camera's, and which of the camera's each is made from.
#include <algorithm>

#include "pins/out_pin.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr size_t kMaxRemapPairs = 15;

FrameSize SizeOf(IMFMediaType* type) {
    return FrameSizeOf(type).value_or(FrameSize{});
}

FrameRate RateOf(IMFMediaType* type) {
    return FrameRateOf(type).value_or(FrameRate{});
}

bool ChangesRate(const ResMapPair& pair) {
    return pair.native.rateNumerator != pair.offered.rateNumerator ||
           pair.native.rateDenominator != pair.offered.rateDenominator;
}

std::vector<ResMapPair> RemapPairsFor(FormatCode format, const DeviceConfig& config) {
    std::vector<ResMapPair> pairs;
    for (const ResMapPair& pair : config.ResMap) {
        const bool changes = pair.native.size != pair.offered.size || ChangesRate(pair);
        if (pair.native.format == format && changes && pairs.size() < kMaxRemapPairs) {
            pairs.push_back(pair);
        }
    }
    return pairs;
}

bool HasYuy2Twin(IMFMediaType* type, std::span<const ComPtr<IMFMediaType>> types) {
    bool found = false;
    for (size_t position = 0; position < types.size(); ++position) {
        IMFMediaType* const other = types[position].Get();
        if (SubtypeOf(other) != MFVideoFormat_YUY2 || SizeOf(other) != SizeOf(type)) {
            continue;
        }
        found |= RateOf(other).numerator == RateOf(type).numerator;
        if (RateOf(other).numerator < RateOf(type).numerator) {
            DbgPrint("<DMFT> pos is %d \n", static_cast<int>(position));
        }
    }
    return found;
}

// A derived type must not keep the sample size and the stride of the frames it is made from: clients size their
// reads by them. RGB24 is stored bottom-up.
void CorrectFrameLayout(IMFMediaType& type) {
    const FrameSize size = SizeOf(&type);
    const FormatCode format = FormatOf(&type);
    const auto [length, stride] = format == FormatCode::RGB24  ? std::pair(size.Rgb24Length(), -3 * size.width)
                                  : format == FormatCode::NV12 ? std::pair(size.Nv12Length(), size.width)
                                                               : std::pair(size.Yuy2Length(), 2 * size.width);
    if (SUCCEEDED(type.GetItem(MF_MT_SAMPLE_SIZE, nullptr))) {
        type.SetUINT32(MF_MT_SAMPLE_SIZE, static_cast<UINT32>(length));
    }
    if (SUCCEEDED(type.GetItem(MF_MT_DEFAULT_STRIDE, nullptr))) {
        type.SetUINT32(MF_MT_DEFAULT_STRIDE, static_cast<UINT32>(stride));
    }
}

// Each of these gives null if the type cannot be made.
ComPtr<IMFMediaType> WithRate(IMFMediaType* source, uint32_t numerator) {
    ComPtr<IMFMediaType> type;
    if (SUCCEEDED(CopyWithSubtype(source, SubtypeOf(source), type))) {
        MFSetAttributeRatio(type.Get(), MF_MT_FRAME_RATE, numerator, RateOf(source).denominator);
    }
    return type;
}

ComPtr<IMFMediaType> WithFormat(IMFMediaType* source, const GUID& subtype, FrameSize size) {
    ComPtr<IMFMediaType> type;
    if (SUCCEEDED(CopyWithSubtype(source, subtype, type))) {
        MFSetAttributeSize(type.Get(), MF_MT_FRAME_SIZE, size.width, size.height);
        CorrectFrameLayout(*type);
    }
    return type;
}

ComPtr<IMFMediaType> FromRepresentation(IMFMediaType* source, const GUID& subtype) {
    void* representation = nullptr;
    if (FAILED(source->GetRepresentation(AM_MEDIA_TYPE_REPRESENTATION, &representation)) || !representation) {
        return nullptr;
    }
    const auto free = [source](void* block) { source->FreeRepresentation(AM_MEDIA_TYPE_REPRESENTATION, block); };
    const std::unique_ptr<AM_MEDIA_TYPE, decltype(free)> legacy(static_cast<AM_MEDIA_TYPE*>(representation), free);
    if (legacy->formattype != FORMAT_VideoInfo && legacy->formattype != FORMAT_VideoInfo2) {
        DbgPrint("<DMFT formattype is error \n");
    }
    DbgPrint("<DMFT formattype is %d %d \n", legacy->lSampleSize, legacy->bTemporalCompression);
    legacy->subtype = subtype;
    ComPtr<IMFMediaType> type;
    if (FAILED(MFCreateMediaType(type.Put())) || FAILED(MFInitMediaTypeFromAMMediaType(type.Get(), legacy.get()))) {
        return nullptr;
    }
    CorrectFrameLayout(*type);
    return type;
}

// The way through the legacy description leaves behind the attributes that only make sense for the camera's format.
ComPtr<IMFMediaType> Converted(IMFMediaType* source, const GUID& subtype) {
    const ComPtr<IMFMediaType> type = FromRepresentation(source, subtype);
    return type ? type : WithFormat(source, subtype, SizeOf(source));
}

}  // namespace

HRESULT COutPin::AddFormatMapEntry(IMFMediaType* outputType, IMFMediaType* inputType) {
    RETURN_IF_NULL(outputType, E_INVALIDARG);
    RETURN_IF_NULL(inputType, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    m_formatMap.push_back({outputType, inputType});
    return S_OK;
}

HRESULT COutPin::FindInputTypeForOutputType(IMFMediaType* outputType, ComPtr<IMFMediaType>& inputType) {
    RETURN_IF_NULL(outputType, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    // A derived type may equal a hidden one of the camera's, whose entry comes first.
    auto entry = std::ranges::find(m_formatMap, outputType, [](const FormatMapEntry& e) { return e.outputType.Get(); });
    if (entry == m_formatMap.end()) {
        entry = std::ranges::find_if(m_formatMap, [outputType](const FormatMapEntry& candidate) {
            DWORD equal = 0;
            return outputType->IsEqual(candidate.outputType.Get(), &equal) == S_OK && IsSameFormat(equal);
        });
    }
    if (entry == m_formatMap.end()) {
        return S_FALSE;
    }
    inputType = entry->inputType;
    return S_OK;
}

void COutPin::BuildFormatMap() {
    const TraceScope trace("COutPin::BuildFormatMap");
    if (IsPhotoCategory(Category())) {
        return;
    }
    const ScopedLock lock(m_lock);
    if (m_services.State().m_deviceConfig.YUVOnly) {
        RemoveMediaTypesOfSubtype(MFVideoFormat_YUY2);
    }
    const std::vector<ComPtr<IMFMediaType>> nativeTypes = m_mediaTypes;
    for (const ComPtr<IMFMediaType>& type : nativeTypes) {
        DeriveTypes(type.Get(), nativeTypes);
    }
    MergeFormatMap();
}

void COutPin::DeriveTypes(IMFMediaType* type, std::span<const ComPtr<IMFMediaType>> nativeTypes) {
    const DeviceConfig& config = m_services.State().m_deviceConfig;
    const RemapPairs yuy2Pairs = RemapPairsFor(FormatCode::YUY2, config);
    const GUID subtype = SubtypeOf(type);
    if (subtype == MFVideoFormat_YUY2) {
        AddDerivedTypes(type, MFVideoFormat_YUY2, yuy2Pairs, false);
        if (config.RGB24Output && !config.MJPEGRGB24) {
            AddDerivedTypes(type, MFVideoFormat_RGB24, RemapPairsFor(FormatCode::RGB24, config), true);
        }
        if (config.NV12Output) {
            AddDerivedTypes(type, MFVideoFormat_NV12, {}, true);
        }
    } else if (subtype == MFVideoFormat_MJPG) {
        if (config.YUVOnly && !HasYuy2Twin(type, nativeTypes)) {
            AddDerivedTypes(type, MFVideoFormat_YUY2, {}, true);
        }
        if (config.RGB24Output && config.MJPEGRGB24) {
            AddDerivedTypes(type, MFVideoFormat_RGB24, yuy2Pairs, true);
        }
    } else if (subtype == MFVideoFormat_L8 && config.L8Output) {
        AddDerivedTypes(type, MFVideoFormat_YUY2, yuy2Pairs, true);
    }
}

void COutPin::AddDerivedTypes(IMFMediaType* source, const GUID& subtype, const RemapPairs& pairs, bool convert) {
    const FrameSize size = SizeOf(source);
    if (!size.IsValid()) {
        return;
    }
    const auto sameSize = std::ranges::find(pairs, size, [](const ResMapPair& pair) { return pair.offered.size; });
    if (sameSize != pairs.end() && ChangesRate(*sameSize)) {
        OfferDerivedType(WithRate(source, sameSize->offered.rateNumerator), source, m_mediaTypes);
    }
    for (const ResMapPair& pair : pairs) {
        if (pair.native.size == size) {
            OfferDerivedType(WithFormat(source, subtype, pair.offered.size), source, m_mediaTypes);
        }
    }
    if (convert) {
        OfferDerivedType(Converted(source, subtype), source,
                         subtype == MFVideoFormat_RGB24 ? m_rgb24Types : m_mediaTypes);
    }
}

void COutPin::OfferDerivedType(const ComPtr<IMFMediaType>& type, IMFMediaType* source,
                               std::vector<ComPtr<IMFMediaType>>& list) {
    if (SUCCEEDED(AddFormatMapEntry(type.Get(), source))) {
        list.push_back(type);
    }
}

void COutPin::RemoveMediaTypesOfSubtype(const GUID& subtype) {
    std::erase_if(m_mediaTypes, [&](const ComPtr<IMFMediaType>& type) { return SubtypeOf(type.Get()) == subtype; });
}

void COutPin::MergeFormatMap() {
    const TraceScope trace("COutPin::MergeFormatMap");
    const DeviceConfig& config = m_services.State().m_deviceConfig;
    if (config.YUVOnly) {
        RemoveMediaTypesOfSubtype(MFVideoFormat_MJPG);
    }
    if (config.L8Output) {
        RemoveMediaTypesOfSubtype(MFVideoFormat_L8);
    }
    m_mediaTypes.insert(m_mediaTypes.end(), m_rgb24Types.begin(), m_rgb24Types.end());
    m_rgb24Types.clear();
    for (const ComPtr<IMFMediaType>& listed : m_mediaTypes) {
        IMFMediaType* const type = listed.Get();
        DbgPrint("<DMFT> MergeFormatMap width is %d ,Height is %d format is : %d frameMin is %d frameMax is %d \n",
                 SizeOf(type).width, SizeOf(type).height, FormatOf(type), RateOf(type).denominator,
                 RateOf(type).numerator);
    }
}

}  // namespace cvdmft
