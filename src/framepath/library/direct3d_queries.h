// Questions about Direct3D and the system's transforms that the frame road does not ask. Any thread may call.
#pragma once

#include "framepath/direct3d_support.h"

namespace cvdmft {

// Whether shaders on the manager's device can read video frames. False also while another thread has locked it.
bool IsD3DDeviceUsable(IUnknown* manager);

// Adds the D3D11_BIND bits that the textures of a stream of this category need.
HRESULT GetAllocatorBindFlags(IUnknown* manager, const GUID& category, UINT& flags);

// ConfigureSampleAllocator for a new allocator.
HRESULT CreateSampleAllocator(IMFMediaType* type, const GUID& category, IUnknown* manager, bool& usesD3D,
                              ComPtr<IMFVideoSampleAllocatorEx>& allocator);

HRESULT IsD3D11TextureSample(IMFSample* sample, bool& isTexture);

// Fails for a transform that does not say whether it is asynchronous.
HRESULT UnlockAsyncTransform(IMFTransform* transform);

// MF_E_TOPO_CODEC_NOT_FOUND if the system has no decoder for the type.
HRESULT FindVideoDecoder(IMFMediaType* type);

}  // namespace cvdmft
