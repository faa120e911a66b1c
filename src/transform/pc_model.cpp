#include "transform/pc_model.h"

#include "util/registry.h"
#include "util/text.h"
#include "util/trace.h"

namespace cvdmft {

PcModel::PcModel() {
    RegistryKey key;
    key.Open(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\SYSTEM\\BIOS", KEY_READ);
    if (const auto vendor = ReadRegistrySZ(key, L"BIOSVendor")) {
        DbgPrint("<DMFT>  BIOSVendor:%s \n", ToNarrow(*vendor).c_str());
        m_vendor = ToUpper(*vendor);
    }
    if (const auto version = ReadRegistrySZ(key, L"BIOSVersion")) {
        DbgPrint("<DMFT>  BIOSVersion:%s \n", ToNarrow(*version).c_str());
        m_version = ToUpper(*version);
    }
}

bool PcModel::IsListed(const DeviceData& data, BiosList list) const {
    if (m_vendor != ToUpper(L"Kestra")) {
        return false;
    }
    const bool newEcp = list == BiosList::NewEcp;
    bool listed = false;
    for (const std::wstring& prefix : data.BiosPrefixes(list)) {
        DbgPrint("<DMFT> %s %ws \n", newEcp ? "g_KestraJpBoisVersionNewECP" : "g_KestraBoisVersion", prefix.c_str());
        if (m_version.starts_with(ToUpper(prefix))) {
            DbgPrint("<DMFT> %s is support \n", newEcp ? "m_bSupportBOISVersionECP" : "m_bSupportBOISVersion");
            listed = true;
        }
    }
    return listed;
}

DWORD WindowsBuildNumber() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExW(&version) ? version.dwBuildNumber : 0;
}

}  // namespace cvdmft
