#include "framepath/direct3d_support.h"

#include <algorithm>
#include <utility>

#include "platform/guids.h"
#include "util/lock.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr DWORD kInitialSamples = 10;
constexpr DWORD kMaximumSamples = 50;
// An allocator attribute for which Windows publishes no name.
constexpr GUID kUnnamedTextureAttribute = "0B18F1AD-E8C6-4804-B770-1569DDC4BFE8"_guid;

struct DxgiFormatRow {
    const GUID* subtype;
    DXGI_FORMAT format;
};

constexpr DxgiFormatRow kDxgiFormats[] = {
    {&MFVideoFormat_NV12, DXGI_FORMAT_NV12},
    {&MFVideoFormat_YUY2, DXGI_FORMAT_YUY2},
    {&MFVideoFormat_RGB32, DXGI_FORMAT_B8G8R8X8_UNORM},
    {&MFVideoFormat_ARGB32, DXGI_FORMAT_B8G8R8A8_UNORM},
    {&MFVideoFormat_AYUV, DXGI_FORMAT_AYUV},
    {&MFVideoFormat_NV11, DXGI_FORMAT_NV11},
    {&MFVideoFormat_AI44, DXGI_FORMAT_AI44},
    {&MFVideoFormat_P010, DXGI_FORMAT_P010},
    {&MFVideoFormat_P016, DXGI_FORMAT_P016},
    {&MFVideoFormat_Y210, DXGI_FORMAT_Y210},
    {&MFVideoFormat_Y216, DXGI_FORMAT_Y216},
    {&MFVideoFormat_Y410, DXGI_FORMAT_Y410},
    {&MFVideoFormat_Y416, DXGI_FORMAT_Y416},
};

// No ComPtr, whose destructor would run under the loader's lock: a device's last release waits for the display
// driver's threads, and at the end of the process that driver has already been detached.
IMFDXGIDeviceManager* g_sharedManager = nullptr;
CriticalSection g_sharedManagerLock;

// Null if the system has none.
ComPtr<IDXGIAdapter> FirstAdapter() {
    ComPtr<IDXGIFactory> factory;
    for (const IID& version : {__uuidof(IDXGIFactory2), __uuidof(IDXGIFactory1), __uuidof(IDXGIFactory)}) {
        if (SUCCEEDED(CreateDXGIFactory1(version, reinterpret_cast<void**>(factory.Put())))) {
            break;
        }
    }
    ComPtr<IDXGIAdapter> adapter;
    DXGI_ADAPTER_DESC description{};
    if (factory && SUCCEEDED(factory->EnumAdapters(0, adapter.Put())) && SUCCEEDED(adapter->GetDesc(&description))) {
        DbgPrint("using DXGI adapter %ls\n", description.Description);
    }
    return adapter;
}

HRESULT CreateDeviceManager(ComPtr<IMFDXGIDeviceManager>& result) {
    const ComPtr<IDXGIAdapter> adapter = FirstAdapter();
    ComPtr<ID3D11Device> device;
    RETURN_IF_FAILED(D3D11CreateDevice(adapter.Get(), adapter ? D3D_DRIVER_TYPE_UNKNOWN : D3D_DRIVER_TYPE_HARDWARE,
                                       nullptr, D3D11_CREATE_DEVICE_VIDEO_SUPPORT, nullptr, 0, D3D11_SDK_VERSION,
                                       device.Put(), nullptr, nullptr));
    if (const auto multithread = Query<ID3D10Multithread>(device.Get())) {
        multithread->SetMultithreadProtected(TRUE);
    }
    UINT resetToken = 0;
    ComPtr<IMFDXGIDeviceManager> manager;
    RETURN_IF_FAILED(MFCreateDXGIDeviceManager(&resetToken, manager.Put()));
    RETURN_IF_FAILED(manager->ResetDevice(device.Get(), resetToken));
    result = manager;
    return S_OK;
}

HRESULT ChooseBindFlags(const DxgiFormatSupport& support, const GUID& category, const GUID& subtype, UINT& flags) {
    flags = support.flags & D3D11_FORMAT_SUPPORT_RENDER_TARGET ? D3D11_BIND_RENDER_TARGET : 0;
    if (support.flags & D3D11_FORMAT_SUPPORT_VIDEO_ENCODER && category != PIN_CATEGORY_PREVIEW &&
        subtype == MFVideoFormat_NV12) {
        D3D11_FEATURE_DATA_D3D11_OPTIONS4 options{};
        RETURN_IF_FAILED(support.device->CheckFeatureSupport(D3D11_FEATURE_D3D11_OPTIONS4, &options, sizeof(options)));
        flags |= options.ExtendedNV12SharedTextureSupported ? D3D11_BIND_VIDEO_ENCODER : 0;
    }
    if (flags != 0 && support.device->GetFeatureLevel() >= D3D_FEATURE_LEVEL_10_0) {
        flags |= D3D11_BIND_SHADER_RESOURCE;
    }
    return S_OK;
}

}  // namespace

DeviceHandle::DeviceHandle(IUnknown* manager)
    : m_manager(Query<IMFDXGIDeviceManager>(manager)),
      m_status(m_manager ? m_manager->OpenDeviceHandle(&m_handle) : E_NOINTERFACE) {}

DeviceHandle::~DeviceHandle() {
    if (m_locked) {
        m_manager->UnlockDevice(m_handle, FALSE);
    }
    if (SUCCEEDED(m_status)) {
        m_manager->CloseDeviceHandle(m_handle);
    }
}

HRESULT DeviceHandle::GetDevice(ComPtr<ID3D11Device>& device) const {
    return FAILED(m_status) ? m_status : m_manager->GetVideoService(m_handle, IID_PPV_ARGS(device.Put()));
}

HRESULT DeviceHandle::TryLockDevice(ComPtr<ID3D11Device>& device) {
    const HRESULT hr = FAILED(m_status) ? m_status : m_manager->LockDevice(m_handle, IID_PPV_ARGS(device.Put()), FALSE);
    m_locked = SUCCEEDED(hr);
    return hr;
}

ComPtr<IMFDXGIDeviceManager> SharedDeviceManager() {
    const ScopedLock lock(g_sharedManagerLock);
    if (ComPtr<IMFDXGIDeviceManager> created; !g_sharedManager && SUCCEEDED(CreateDeviceManager(created))) {
        g_sharedManager = created.Detach();
    }
    return g_sharedManager;
}

void ReleaseSharedDeviceManager() {
    const ScopedLock lock(g_sharedManagerLock);
    ComPtr<IMFDXGIDeviceManager>::Adopt(std::exchange(g_sharedManager, nullptr)).Reset();
}

HRESULT GetAdapterLuid(IUnknown* manager, LUID& luid) {
    RETURN_IF_NULL(manager, E_INVALIDARG);
    const DeviceHandle handle(manager);
    ComPtr<ID3D11Device> device;
    RETURN_IF_FAILED(handle.GetDevice(device));
    ComPtr<IDXGIDevice> dxgiDevice;
    RETURN_IF_FAILED(device->QueryInterface(IID_PPV_ARGS(dxgiDevice.Put())));
    ComPtr<IDXGIAdapter> adapter;
    RETURN_IF_FAILED(dxgiDevice->GetAdapter(adapter.Put()));
    DXGI_ADAPTER_DESC description{};
    RETURN_IF_FAILED(adapter->GetDesc(&description));
    luid = description.AdapterLuid;
    return S_OK;
}

HRESULT SubtypeToDxgiFormat(const GUID& subtype, DXGI_FORMAT& format) {
    const auto row = std::ranges::find(kDxgiFormats, subtype, [](const DxgiFormatRow& each) { return *each.subtype; });
    const bool found = row != std::end(kDxgiFormats);
    format = found ? row->format : DXGI_FORMAT_UNKNOWN;
    return found ? S_OK : E_NOTIMPL;
}

HRESULT CheckDxgiFormatSupport(IUnknown* manager, const GUID& subtype, DxgiFormatSupport& support) {
    RETURN_IF_NULL(manager, E_INVALIDARG);
    const DeviceHandle handle(manager);
    DxgiFormatSupport found;
    RETURN_IF_FAILED(handle.GetDevice(found.device));
    DXGI_FORMAT format{};
    RETURN_IF_FAILED(SubtypeToDxgiFormat(subtype, format));
    RETURN_IF_FAILED(found.device->CheckFormatSupport(format, &found.flags));
    support = std::move(found);
    return S_OK;
}

HRESULT SetAllocatorD3D11Attributes(IMFAttributes& attributes, const GUID& category, const GUID& subtype,
                                    IUnknown* manager) {
    DxgiFormatSupport support;
    RETURN_IF_FAILED(CheckDxgiFormatSupport(manager, subtype, support));
    RETURN_IF_FAILED(attributes.SetUINT32(MF_SA_D3D11_USAGE, D3D11_USAGE_DEFAULT));
    RETURN_IF_FAILED(attributes.SetUINT32(MF_SA_D3D11_SHARED_WITHOUT_MUTEX, TRUE));
    RETURN_IF_FAILED(attributes.SetUINT32(kUnnamedTextureAttribute, TRUE));
    UINT bindFlags = 0;
    RETURN_IF_FAILED(ChooseBindFlags(support, category, subtype, bindFlags));
    RETURN_IF_FAILED(attributes.SetUINT32(MF_SA_D3D11_BINDFLAGS, bindFlags));
    return S_OK;
}

HRESULT ConfigureSampleAllocator(IMFMediaType* type, const GUID& category, IUnknown* manager, bool& usesD3D,
                                 IMFVideoSampleAllocator* allocator) {
    usesD3D = false;
    RETURN_IF_NULL(allocator, E_INVALIDARG);
    RETURN_IF_NULL(type, E_INVALIDARG);
    GUID majorType{};
    RETURN_IF_FAILED(type->GetMajorType(&majorType));
    if (majorType != MFMediaType_Video) {
        RETURN_FAILURE(MF_E_INVALIDMEDIATYPE);
    }
    GUID subtype{};
    RETURN_IF_FAILED(type->GetGUID(MF_MT_SUBTYPE, &subtype));

    ComPtr<IMFAttributes> attributes;
    RETURN_IF_FAILED(MFCreateAttributes(attributes.Put(), 8));
    RETURN_IF_FAILED(attributes->SetUINT32(MF_SA_BUFFERS_PER_SAMPLE, 1));
    const bool textures = manager && SUCCEEDED(SetAllocatorD3D11Attributes(*attributes, category, subtype, manager));
    if (textures) {
        RETURN_IF_FAILED(allocator->SetDirectXManager(manager));
    }

    const auto extended = Query<IMFVideoSampleAllocatorEx>(allocator);
    RETURN_IF_NULL(extended, E_INVALIDARG);
    RETURN_IF_FAILED(extended->InitializeSampleAllocatorEx(kInitialSamples, kMaximumSamples, attributes.Get(), type));
    usesD3D = textures;
    return S_OK;
}

}  // namespace cvdmft
