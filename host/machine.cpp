#include "host/machine.h"

#include <fstream>
#include <utility>

#include "host/check.h"
#include "host/decoder_stand_ins.h"
#include "host/stand_ins.h"
#include "util/module_path.h"

namespace cvdmft::host {
namespace {

RegistryKey CreateKey(HKEY parent, const std::wstring& path) {
    RegistryKey key;
    Check(HRESULT_FROM_WIN32(key.Create(parent, path.c_str())), "creating a registry key");
    return key;
}

std::wstring DeviceKeyPath(const CameraModel& model, bool ofPartner) {
    const auto [device, instance] = model.DeviceNames(ofPartner);
    const wchar_t* base =
        model.hasHardwareKey ? L"SYSTEM\\CurrentControlSet\\Enum\\USB\\" : L"SOFTWARE\\Corvane\\DMFT\\";
    return base + device + L'\\' + instance;
}

}  // namespace

std::filesystem::path BuiltDllPath() {
    return std::filesystem::path(ModulePath(nullptr)).replace_filename("CvDMFT.dll");
}

// COM's own classes are still found, because it does not read them through these two keys.
Machine::Machine() {
    const std::wstring name = L"cvdmft-host-" + std::to_wstring(GetCurrentProcessId());
    m_folder = std::filesystem::temp_directory_path() / name;
    m_registryPath = L"Software\\" + name;
    std::filesystem::create_directories(m_folder);
    std::filesystem::remove(DeviceDataPath());

    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED), "CoInitializeEx");
    Check(MFStartup(MF_VERSION, MFSTARTUP_LITE), "MFStartup");

    RegDeleteTreeW(HKEY_CURRENT_USER, m_registryPath.c_str());
    const RegistryKey root = CreateKey(HKEY_CURRENT_USER, m_registryPath);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, CreateKey(root, L"Machine"));
    RegOverridePredefKey(HKEY_CURRENT_USER, CreateKey(root, L"User"));
}

Machine::~Machine() {
    MFShutdown();
    ForgetSpareQueues();
    Unload();
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, m_registryPath.c_str());
    CoUninitialize();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

HMODULE Machine::Dll() {
    if (!m_dll) {
        const std::filesystem::path installed = m_folder / BuiltDllPath().filename();
        CopyFileW(BuiltDllPath().c_str(), installed.c_str(), FALSE);
        m_dll = LoadLibraryW(installed.c_str());
        Check(m_dll ? S_OK : HRESULT_FROM_WIN32(GetLastError()), "loading " + BuiltDllPath().string());
        InstallStandIns(m_dll);
        clock.Attach(m_dll);
    }
    return m_dll;
}

bool Machine::Unload() {
    if (m_dll && CanUnload()) {
        FreeLibrary(std::exchange(m_dll, nullptr));
    }
    return !GetModuleHandleW(BuiltDllPath().filename().c_str());
}

ComPtr<IMFDeviceTransform> Machine::CreateTransform() {
    ComPtr<IClassFactory> factory;
    Check(Export<decltype(DllGetClassObject)>("DllGetClassObject")(kTransformClassId, IID_PPV_ARGS(factory.Put())),
          "DllGetClassObject");
    ComPtr<IMFDeviceTransform> transform;
    Check(factory->CreateInstance(nullptr, IID_PPV_ARGS(transform.Put())), "CreateInstance");
    return transform;
}

void Machine::Install(const CameraModel& model) {
    std::ofstream(DeviceDataPath(), std::ios::binary) << model.DeviceDataFile();

    const RegistryKey bios = CreateKey(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\SYSTEM\\BIOS");
    WriterRegistrySZ(bios, L"BIOSVendor", model.biosVendor);
    WriterRegistrySZ(bios, L"BIOSVersion", model.biosVersion);

    if (model.hasHardwareKey) {
        CreateKey(HKEY_LOCAL_MACHINE, DeviceKeyPath(model, false));
        CreateKey(HKEY_LOCAL_MACHINE, DeviceKeyPath(model, true));
    } else {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SYSTEM");
    }
}

RegistryKey Machine::SettingsKey(const CameraModel& model, bool ofPartner) {
    return CreateKey(model.hasHardwareKey ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                     DeviceKeyPath(model, ofPartner) + L"\\Device Parameters\\CrvSaveProperty");
}

}  // namespace cvdmft::host
