/*
 * Helpers around Direct3D and Media Foundation that tell what a device, sample or media type
 * allows and set up allocators and transforms to match. They share no state and can be called in
 * any order; of them, only GetAllocatorBindFlags builds on another, IsD3DDeviceUsable.
 */
#include "framepath/library/direct3d_queries.h"

#include "framepath/decoder_search.h"
#include "util/result.h"
#include "util/samples.h"

namespace cvdmft {

bool IsD3DDeviceUsable(IUnknown* manager) {
    DeviceHandle handle(manager);
    ComPtr<ID3D11Device> device;
    if (FAILED(handle.TryLockDevice(device))) {
        return false;
    }
    // Feature level 10.0 is enough by itself. A lower device must take NV12 both as a texture and
    // as a render target, so one of the two bits does not do.
    constexpr UINT kNeeded = D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_RENDER_TARGET;
    UINT support = 0;
    return device->GetFeatureLevel() >= D3D_FEATURE_LEVEL_10_0 ||
           (SUCCEEDED(device->CheckFormatSupport(DXGI_FORMAT_NV12, &support)) && (support & kNeeded) == kNeeded);
}

// Adds to the flags that the caller passes in. From 0, a preview pin with a usable device gets
// shader resource and render target; without such a device it stays at 0.
HRESULT GetAllocatorBindFlags(IUnknown* manager, const GUID& category, UINT& flags) {
    RETURN_IF_NULL(manager, E_INVALIDARG);
    flags |= IsD3DDeviceUsable(manager) ? D3D11_BIND_SHADER_RESOURCE : 0;
    flags |= category != PIN_CATEGORY_PREVIEW ? D3D11_BIND_VIDEO_ENCODER : 0;
    // These two only read a texture; something must be able to write it.
    constexpr UINT kReaders = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_VIDEO_ENCODER;
    flags |= flags != 0 && (flags & ~kReaders) == 0 ? D3D11_BIND_RENDER_TARGET : 0;
    return S_OK;
}

HRESULT CreateSampleAllocator(IMFMediaType* type, const GUID& category, IUnknown* manager, bool& usesD3D,
                              ComPtr<IMFVideoSampleAllocatorEx>& allocator) {
    ComPtr<IMFVideoSampleAllocatorEx> created;
    RETURN_IF_FAILED(MFCreateVideoSampleAllocatorEx(IID_PPV_ARGS(created.Put())));
    RETURN_IF_FAILED(ConfigureSampleAllocator(type, category, manager, usesD3D, created.Get()));
    // Handed over only once it is configured, so on failure the caller's pointer is as it was.
    allocator = std::move(created);
    return S_OK;
}

// S_OK with false is a normal answer, for a sample in plain memory. Only the first buffer is
// looked at.
HRESULT IsD3D11TextureSample(IMFSample* sample, bool& isTexture) {
    isTexture = false;
    RETURN_IF_NULL(sample, E_INVALIDARG);
    const auto surface = Query<IMFDXGIBuffer>(FirstBufferOf(*sample).Get());
    ComPtr<ID3D11Texture2D> texture;
    isTexture = surface && SUCCEEDED(surface->GetResource(IID_PPV_ARGS(texture.Put())));
    return S_OK;
}

// An asynchronous transform refuses most calls until its client has set the unlock attribute, so
// this must come before it is used. A failure to read the attributes goes to the caller.
HRESULT UnlockAsyncTransform(IMFTransform* transform) {
    RETURN_IF_NULL(transform, E_INVALIDARG);
    ComPtr<IMFAttributes> attributes;
    RETURN_IF_FAILED(transform->GetAttributes(attributes.Put()));
    UINT32 isAsync = FALSE;
    RETURN_IF_FAILED(attributes->GetUINT32(MF_TRANSFORM_ASYNC, &isAsync));
    if (isAsync) {
        RETURN_IF_FAILED(attributes->SetUINT32(MF_TRANSFORM_ASYNC_UNLOCK, TRUE));
    }
    return S_OK;
}

HRESULT FindVideoDecoder(IMFMediaType* type) {
    RETURN_IF_NULL(type, E_INVALIDARG);
    MFT_REGISTER_TYPE_INFO input{};
    RETURN_IF_FAILED(type->GetMajorType(&input.guidMajorType));
    RETURN_IF_FAILED(type->GetGUID(MF_MT_SUBTYPE, &input.guidSubtype));
    ActivateList found;
    RETURN_IF_FAILED(MFTEnumEx(MFT_CATEGORY_VIDEO_DECODER,
                               MFT_ENUM_FLAG_SYNCMFT | MFT_ENUM_FLAG_ASYNCMFT | MFT_ENUM_FLAG_SORTANDFILTER_WEB_ONLY,
                               &input, nullptr, found.PutItems(), found.PutCount()));
    // The search succeeds even when it finds nothing, so an empty list is turned into an error
    // here. Hardware transforms are not among the flags and do not count.
    return found.Items().empty() ? MF_E_TOPO_CODEC_NOT_FOUND : S_OK;
}

}  // namespace cvdmft
