// A display adapter whose Direct3D 11 device answers questions but draws nothing. The device manager is Wine's own,
// and sample allocators stay in system memory when they are given one. Calls go through g_systemCalls.
#pragma once

#include "platform/direct3d.h"
#include "util/com_ptr.h"

namespace cvdmft::host {

inline constexpr LUID kAdapterLuid{0x1234, 7};

struct Gpu {
    D3D_FEATURE_LEVEL featureLevel = D3D_FEATURE_LEVEL_11_0;
    // For every format.
    UINT formatSupport = D3D11_FORMAT_SUPPORT_TEXTURE2D | D3D11_FORMAT_SUPPORT_RENDER_TARGET;
    bool extendedNv12 = false;
};

void InstallDirect3DStandIns(HMODULE module);
// Not while the device is in use.
void SetGpu(const Gpu& gpu);

// What a frame server gives with MFT_MESSAGE_SET_D3D_MANAGER.
ComPtr<IMFDXGIDeviceManager> MakeDeviceManager();
// The references to the factory, the adapter and the device.
int GpuReferences();

}  // namespace cvdmft::host
