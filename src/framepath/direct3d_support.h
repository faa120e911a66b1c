// What the Direct3D 11 device behind a DXGI device manager can do, and sample allocators that use it. Any thread may
// call. A manager is taken as the frame server gives it: as IUnknown, and possibly null.
#pragma once

#include "platform/direct3d.h"
#include "util/com_ptr.h"

namespace cvdmft {

// A handle on a manager's device, open for the life of this object.
class DeviceHandle {
public:
    explicit DeviceHandle(IUnknown* manager);
    ~DeviceHandle();

    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    // Both give the failure to open the handle, if there was one.
    HRESULT GetDevice(ComPtr<ID3D11Device>& device) const;
    // Fails rather than wait. The device stays locked as long as the handle is open.
    HRESULT TryLockDevice(ComPtr<ID3D11Device>& device);

private:
    ComPtr<IMFDXGIDeviceManager> m_manager;
    HANDLE m_handle = nullptr;
    HRESULT m_status;
    bool m_locked = false;
};

// One manager for the process, on the first adapter. Null as long as no device can be made.
ComPtr<IMFDXGIDeviceManager> SharedDeviceManager();
// Before the module is unloaded, and never from its entry function. Whoever still holds the manager keeps it.
void ReleaseSharedDeviceManager();

HRESULT GetAdapterLuid(IUnknown* manager, LUID& luid);

// E_NOTIMPL and DXGI_FORMAT_UNKNOWN for a subtype that no texture can hold.
HRESULT SubtypeToDxgiFormat(const GUID& subtype, DXGI_FORMAT& format);

struct DxgiFormatSupport {
    ComPtr<ID3D11Device> device;
    UINT flags = 0;  // D3D11_FORMAT_SUPPORT bits.
};

HRESULT CheckDxgiFormatSupport(IUnknown* manager, const GUID& subtype, DxgiFormatSupport& support);

HRESULT SetAllocatorD3D11Attributes(IMFAttributes& attributes, const GUID& category, const GUID& subtype,
                                    IUnknown* manager);

// The allocator makes textures if the manager's device can take the type, and otherwise works in system memory.
HRESULT ConfigureSampleAllocator(IMFMediaType* type, const GUID& category, IUnknown* manager, bool& usesD3D,
                                 IMFVideoSampleAllocator* allocator);

}  // namespace cvdmft
