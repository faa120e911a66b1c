#include "host/direct3d_stand_ins.h"

#include <array>
#include <atomic>

#include "host/check.h"
#include "host/patch.h"
#include "host/system_calls.h"

namespace cvdmft::host {
namespace {

Gpu g_gpu;
std::atomic<int> g_references = 0;

struct Slot {
    template <typename Method>
    Slot(int slotNumber, Method* function) : number(slotNumber), method(reinterpret_cast<void*>(function)) {}

    int number;
    void* method;
};

// One interface of an object that is never destroyed. These have dozens of methods, of which only the listed ones
// exist: the rest answer E_NOTIMPL.
class Face {
public:
    Face(std::initializer_list<Slot> slots) {
        m_methods = m_table.data();
        m_table.fill(reinterpret_cast<void*>(NotImplemented));
        Fill({{0, Query}, {1, AddRef}, {2, Release}});
        Fill(slots);
    }

    template <typename Interface>
    HRESULT HandOut(Interface** out) {
        AddRef();
        *out = reinterpret_cast<Interface*>(this);
        return S_OK;
    }

private:
    void Fill(std::initializer_list<Slot> slots) {
        for (const Slot& slot : slots) {
            m_table[slot.number] = slot.method;
        }
    }

    static HRESULT WINAPI Query(Face* self, REFIID iid, void** out);
    static ULONG WINAPI AddRef() { return ++g_references; }
    static ULONG WINAPI Release() { return --g_references; }
    static HRESULT WINAPI NotImplemented() { return E_NOTIMPL; }

    void** m_methods;  // First, as in every COM object.
    std::array<void*, 64> m_table;
};

HRESULT WINAPI GetDesc(Face*, DXGI_ADAPTER_DESC* description) {
    ENTER_SYSTEM_CALL("GetDesc");
    *description = {};
    wcscpy(description->Description, L"Simulated adapter");
    description->AdapterLuid = kAdapterLuid;
    return S_OK;
}
Face g_adapter{{8, GetDesc}};

HRESULT WINAPI EnumAdapters(Face*, UINT index, IDXGIAdapter** adapter) {
    ENTER_SYSTEM_CALL("EnumAdapters");
    return index == 0 ? g_adapter.HandOut(adapter) : DXGI_ERROR_NOT_FOUND;
}
Face g_factory{{7, EnumAdapters}};

HRESULT WINAPI GetAdapter(Face*, IDXGIAdapter** adapter) {
    ENTER_SYSTEM_CALL("GetAdapter");
    return g_adapter.HandOut(adapter);
}
Face g_dxgiDevice{{7, GetAdapter}};

BOOL WINAPI SetMultithreadProtected(Face*, BOOL on) {
    g_systemCalls.Enter("SetMultithreadProtected", std::to_string(on));
    return FALSE;
}
Face g_multithread{{5, SetMultithreadProtected}};

HRESULT WINAPI CheckFormatSupport(Face*, DXGI_FORMAT format, UINT* support) {
    ENTER_SYSTEM_CALL("CheckFormatSupport", std::to_string(format));
    *support = g_gpu.formatSupport;
    return S_OK;
}

HRESULT WINAPI CheckFeatureSupport(Face*, D3D11_FEATURE feature, BOOL* answer, UINT size) {
    ENTER_SYSTEM_CALL("CheckFeatureSupport");
    if (feature != D3D11_FEATURE_D3D11_OPTIONS4 || size != sizeof(*answer)) {
        return E_INVALIDARG;
    }
    *answer = g_gpu.extendedNv12;
    return S_OK;
}

D3D_FEATURE_LEVEL WINAPI GetFeatureLevel() {
    return g_gpu.featureLevel;
}
Face g_device{{29, CheckFormatSupport}, {33, CheckFeatureSupport}, {37, GetFeatureLevel}};

HRESULT WINAPI Face::Query(Face* self, REFIID iid, void** out) {
    Face* const face = self == &g_factory || self == &g_adapter                     ? nullptr
                       : iid == __uuidof(IUnknown) || iid == __uuidof(ID3D11Device) ? &g_device
                       : iid == __uuidof(IDXGIDevice)                               ? &g_dxgiDevice
                       : iid == __uuidof(ID3D10Multithread)                         ? &g_multithread
                                                                                    : nullptr;
    *out = nullptr;
    return face ? face->HandOut(out) : E_NOINTERFACE;
}

HRESULT WINAPI CreateFactory(REFIID, void** factory) {
    ENTER_SYSTEM_CALL("CreateDXGIFactory1");
    return g_factory.HandOut(factory);
}

HRESULT WINAPI CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driver, HMODULE, UINT flags,
                            const D3D_FEATURE_LEVEL*, UINT, UINT, ID3D11Device** device, D3D_FEATURE_LEVEL*,
                            ID3D11DeviceContext**) {
    ENTER_SYSTEM_CALL("D3D11CreateDevice", std::to_string(driver) + ' ' + std::to_string(flags));
    return (adapter != nullptr) == (driver == D3D_DRIVER_TYPE_UNKNOWN) ? g_device.HandOut(device) : E_INVALIDARG;
}

HRESULT WINAPI SetDirectXManager(IMFVideoSampleAllocator*, IUnknown*) {
    return g_systemCalls.Enter("SetDirectXManager");
}

}  // namespace

void InstallDirect3DStandIns(HMODULE module) {
    SetGpu({});
    REPLACE_IMPORT(module, CreateDXGIFactory1, CreateFactory);
    REPLACE_IMPORT(module, D3D11CreateDevice, CreateDevice);

    constexpr int kSetDirectXManagerSlot = 3;
    ComPtr<IMFVideoSampleAllocatorEx> anyAllocator;
    Check(MFCreateVideoSampleAllocatorEx(IID_PPV_ARGS(anyAllocator.Put())), "MFCreateVideoSampleAllocatorEx");
    ReplaceMethod(anyAllocator.Get(), kSetDirectXManagerSlot, reinterpret_cast<void*>(SetDirectXManager));
}

void SetGpu(const Gpu& gpu) {
    g_gpu = gpu;
}

ComPtr<IMFDXGIDeviceManager> MakeDeviceManager() {
    ComPtr<ID3D11Device> device;
    g_device.HandOut(device.Put());
    UINT token = 0;
    ComPtr<IMFDXGIDeviceManager> manager;
    Check(MFCreateDXGIDeviceManager(&token, manager.Put()), "MFCreateDXGIDeviceManager");
    Check(manager->ResetDevice(device.Get(), token), "ResetDevice");
    return manager;
}

int GpuReferences() {
    return g_references;
}

}  // namespace cvdmft::host
