#include "host/stand_ins.h"

#include <atomic>
#include <mutex>

#include "host/converter_stand_ins.h"
#include "host/decoder_stand_ins.h"
#include "host/direct3d_stand_ins.h"
#include "host/face_stand_ins.h"
#include "host/media_type_stand_ins.h"
#include "host/monitor.h"
#include "host/patch.h"
#include "host/system_calls.h"

namespace cvdmft::host {
namespace {

std::atomic<bool> g_onMains;
std::atomic<BYTE> g_batteryPercent;
std::atomic<DWORD> g_windowsBuild;

Monitor g_viewMutex;
View g_view;

BOOL WINAPI PowerStatus(SYSTEM_POWER_STATUS* status) {
    *status = {};
    status->ACLineStatus = g_onMains ? 1 : 0;
    status->BatteryLifePercent = g_batteryPercent;
    return TRUE;
}

BOOL WINAPI WindowsVersion(OSVERSIONINFOW* version) {
    version->dwMajorVersion = 10;
    version->dwMinorVersion = 0;
    version->dwBuildNumber = g_windowsBuild;
    version->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

}  // namespace

void InstallStandIns(HMODULE module) {
    SetBattery(true, 100);
    SetWindowsBuild(19045);
    SetView({});
    REPLACE_IMPORT(module, GetSystemPowerStatus, PowerStatus);
    REPLACE_IMPORT(module, GetVersionExW, WindowsVersion);
    InstallMediaTypeStandIns(module);
    InstallFaceStandIns(module);
    g_systemCalls.Reset();
    InstallDirect3DStandIns(module);
    InstallDecoderStandIns(module);
    InstallConverterStandIns(module);
}

void SetBattery(bool onMains, BYTE percent) {
    g_onMains = onMains;
    g_batteryPercent = percent;
}

void SetWindowsBuild(DWORD build) {
    g_windowsBuild = build;
}

void SetView(View view) {
    const std::lock_guard lock(g_viewMutex);
    g_view = std::move(view);
}

View CurrentView() {
    const std::lock_guard lock(g_viewMutex);
    return g_view;
}

}  // namespace cvdmft::host
