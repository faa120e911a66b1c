#pragma once

#include <filesystem>
#include <string>

#include "host/camera_model.h"
#include "host/clock.h"
#include "host/trace_log.h"
#include "platform/device_transform.h"
#include "util/registry.h"

namespace cvdmft::host {

inline constexpr CLSID kTransformClassId = "09824200-9A44-4B06-8C74-92D99E09B435"_guid;

// The DLL as it was built: the one beside this program.
std::filesystem::path BuiltDllPath();

// A PC of this process's own, one at a time: COM and Media Foundation started, HKEY_LOCAL_MACHINE and
// HKEY_CURRENT_USER empty and private, and a folder in which the DLL is installed. Failures throw.
class Machine {
public:
    Machine();
    ~Machine();

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The first call loads it and gives it the stand-ins and the clock.
    HMODULE Dll();
    template <typename Function = HRESULT WINAPI()>
    Function* Export(const char* name) {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(Dll(), name)));
    }
    ComPtr<IMFDeviceTransform> CreateTransform();
    bool CanUnload() { return Export("DllCanUnloadNow")() == S_OK; }
    // Frees the DLL if it agrees. True once it is out of the process.
    bool Unload();

    // Writes what the DLL reads when it initialises this camera: the device data, the BIOS values, the hardware key.
    void Install(const CameraModel& model);
    std::filesystem::path DeviceDataPath() const { return m_folder / "CvDMFT.devices.ini"; }

    // The key in which the DLL keeps the settings of this camera or of its partner interface; made if need be.
    RegistryKey SettingsKey(const CameraModel& model, bool ofPartner = false);

    TraceLog trace;
    Clock clock;

private:
    std::filesystem::path m_folder;
    std::wstring m_registryPath;
    HMODULE m_dll = nullptr;
};

}  // namespace cvdmft::host
