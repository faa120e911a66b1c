#include "framepath/decoder_search.h"

#include "framepath/direct3d_support.h"
#include "platform/device_transform.h"
#include "platform/guids.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// An enumeration flag for which Windows publishes no name.
constexpr UINT32 kUnnamedEnumFlag = 0x10000000;
constexpr UINT32 kAdapterSearch = MFT_ENUM_FLAG_SYNCMFT | MFT_ENUM_FLAG_ASYNCMFT | MFT_ENUM_FLAG_HARDWARE |
                                  MFT_ENUM_FLAG_SORTANDFILTER | kUnnamedEnumFlag;
constexpr UINT32 kSoftwareSearch = MFT_ENUM_FLAG_SYNCMFT | MFT_ENUM_FLAG_LOCALMFT | MFT_ENUM_FLAG_SORTANDFILTER;

}  // namespace

ActivateList::~ActivateList() {
    for (IMFActivate* item : Items()) {
        ComPtr<IMFActivate>::Adopt(item).Reset();
    }
    CoTaskMemFree(m_items);
}

HRESULT FindDecoder(IUnknown* manager, IMFMediaType* inputType, IMFMediaType* outputType, FoundDecoder& decoder) {
    decoder = {};
    if (manager) {
        LUID adapter{};
        RETURN_IF_FAILED(GetAdapterLuid(manager, adapter));
        RETURN_IF_FAILED(EnumDecodersOnAdapter(adapter, inputType, outputType, decoder));
    }
    return S_OK;
}

HRESULT EnumDecodersOnAdapter(const LUID& adapter, IMFMediaType* inputType, IMFMediaType* outputType,
                              FoundDecoder& decoder) {
    RETURN_IF_NULL(inputType, E_INVALIDARG);
    RETURN_IF_NULL(outputType, E_INVALIDARG);
    MFT_REGISTER_TYPE_INFO input{MFMediaType_Video, {}};
    MFT_REGISTER_TYPE_INFO output{};
    RETURN_IF_FAILED(inputType->GetGUID(MF_MT_SUBTYPE, &input.guidSubtype));
    RETURN_IF_FAILED(outputType->GetMajorType(&output.guidMajorType));
    RETURN_IF_FAILED(outputType->GetGUID(MF_MT_SUBTYPE, &output.guidSubtype));

    ComPtr<IMFAttributes> filter;
    RETURN_IF_FAILED(MFCreateAttributes(filter.Put(), 1));
    RETURN_IF_FAILED(filter->SetBlob(MFT_ENUM_ADAPTER_LUID, reinterpret_cast<const UINT8*>(&adapter), sizeof(adapter)));
    ActivateList found;
    RETURN_IF_FAILED(MFTEnum2(MFT_CATEGORY_VIDEO_DECODER, kAdapterSearch, &input, &output, filter.Get(),
                              found.PutItems(), found.PutCount()));

    for (IMFActivate* candidate : found.Items()) {
        if (SUCCEEDED(candidate->ActivateObject(IID_PPV_ARGS(decoder.transform.Put())))) {
            const UINT32 flags = MFGetAttributeUINT32(candidate, MF_TRANSFORM_FLAGS_Attribute, 0);
            decoder.isHardware = (flags & MFT_ENUM_FLAG_HARDWARE) != 0;
            return S_OK;
        }
    }
    RETURN_FAILURE(MF_E_NOT_FOUND);
}

HRESULT EnumVideoDecoderMFT(ComPtr<IMFTransform>& decoder, const GUID& inputSubtype) {
    const MFT_REGISTER_TYPE_INFO input{MFMediaType_Video, inputSubtype};
    ActivateList found;
    RETURN_IF_FAILED(
        MFTEnumEx(MFT_CATEGORY_VIDEO_DECODER, kSoftwareSearch, &input, nullptr, found.PutItems(), found.PutCount()));
    if (found.Items().empty()) {
        RETURN_FAILURE(MF_E_TOPO_CODEC_NOT_FOUND);
    }
    RETURN_IF_FAILED(found.Items().front()->ActivateObject(IID_PPV_ARGS(decoder.Put())));
    return S_OK;
}

HRESULT ShutDownTransform(IMFTransform* transform) {
    const auto shutdown = Query<IMFShutdown>(transform);
    return shutdown ? shutdown->Shutdown() : S_OK;
}

}  // namespace cvdmft
