// The DLL's entry function and its four exports.
#include "framepath/direct3d_support.h"
#include "module/class_factory.h"
#include "module/registration.h"
#include "transform/cvdmft.h"
#include "util/module_path.h"
#include "util/result.h"
#include "util/trace_provider.h"

// Frees the 73 KB that the statically linked C++ runtime sets aside for exceptions, which each load would else leak.
namespace __gnu_cxx {
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier): the name is the runtime's.
}

using namespace cvdmft;

namespace {

struct ClassTableEntry {
    CLSID clsid;
    InstanceCreator creator;
};

HRESULT CreateCvDMFTInstance(REFIID iid, void** out) {
    return CCvDMFT::CreateInstance(iid, out);
}

constexpr ClassTableEntry kTransformClass{"09824200-9A44-4B06-8C74-92D99E09B435"_guid, CreateCvDMFTInstance};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* processIsEnding) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_hModule = module;
        DisableThreadLibraryCalls(module);
        RegisterTraceProvider();
    } else if (reason == DLL_PROCESS_DETACH) {
        UnregisterTraceProvider();
        if (!processIsEnding) {
            __gnu_cxx::__freeres();
        }
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    RETURN_IF_NULL(out, E_POINTER);
    *out = nullptr;
    if (clsid != kTransformClass.clsid) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return ExceptionBoundary([&] { return MakeCom<CClassFactory>(kTransformClass.creator)->QueryInterface(iid, out); });
}

STDAPI DllCanUnloadNow() {
    if (g_serverLockCount != 0 || g_objectCount != 0) {
        return S_FALSE;
    }
    ReleaseSharedDeviceManager();
    return S_OK;
}

STDAPI DllRegisterServer() {
    RETURN_IF_NULL(g_hModule != NULL, E_UNEXPECTED);
    return ExceptionBoundary([] { return RegisterServer(g_hModule, kTransformClass.clsid, L"CvDMFT", L"Both"); });
}

STDAPI DllUnregisterServer() {
    ExceptionBoundary([] { return UnregisterServer(kTransformClass.clsid); });
    return S_OK;
}
