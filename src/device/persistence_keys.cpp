#include "device/persistence_keys.h"

#include <span>
#include <vector>

#include "util/text.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr const wchar_t* kCameraNames[PropertySaveNames::kClassicRows] = {L"CAMERA_PAN",
                                                                          L"CAMERA_TILT",
                                                                          L"CAMERA_ROOL",
                                                                          L"CAMERA_ZOOM",
                                                                          L"CAMERA_EXPOSURE",
                                                                          L"CAMERA_IRIS",
                                                                          L"CAMERA_FOCUS",
                                                                          L"CAMERA_SCANMODE",
                                                                          L"CAMERA_PRIVACY",
                                                                          L"CAMERA_PANTILT",
                                                                          L"CAMERA_PAN_RELATIVE",
                                                                          L"CAMERA_TILT_RELATIVE",
                                                                          L"CAMERA_ROLL_RELATIVE",
                                                                          L"CAMERA_ZOOM_RELATIVE",
                                                                          L"CAMERA_EXPOSURE_RELATIVE",
                                                                          L"CAMERA_IRIS_RELATIVE",
                                                                          L"CAMERA_FOCUS_RELATIVE",
                                                                          L"CAMERA_PANTILT_RELATIVE",
                                                                          L"CAMERA_FOCAL_LENGTH",
                                                                          L"CAMERA_AUTO_EXPOSURE_PRIORITY",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"",
                                                                          L"NS_CAMERA_LED",
                                                                          L"NS_CAMERA_DENOISE"};

constexpr const wchar_t* kProcNames[PropertySaveNames::kClassicRows] = {L"PROC_BRIGHTNESS",
                                                                        L"PROC_CONTRAST",
                                                                        L"PROC_HUE",
                                                                        L"PROC_SATURATION",
                                                                        L"PROC_SHARPNESS",
                                                                        L"PROC_GAMMA",
                                                                        L"PROC_COLORENABLE",
                                                                        L"PROC_WHITEBALANCE",
                                                                        L"PROC_BACKLIGHT",
                                                                        L"PROC_GAIN",
                                                                        L"PROC_MULTIPLIER",
                                                                        L"PROC_MULTIPLIER_LIMIT",
                                                                        L"PROC_COMPONENT",
                                                                        L"PROC_POWERLINE",
                                                                        L"R1",
                                                                        L"R2",
                                                                        L"R3",
                                                                        L"R4",
                                                                        L"R5",
                                                                        L"R6",
                                                                        L"PROC_CVD_WB",
                                                                        L"PROC_CVD_OD",
                                                                        L"NS_PROC_EFFECT",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L"",
                                                                        L""};

constexpr const wchar_t* kExtendedNames[] = {
    L"EXT_PHOTOMODE",  L"EXT_PHOTOFPS",      L"EXT_MAXFRAMERATE",  L"EXT_TRIGGER",
    L"EXT_WARMSTART",  L"EXT_MVP",           L"EXT_THUMB",         L"EXT_SCENMODE",
    L"EXT_TORCHMODE",  L"EXT_FLASHMODE",     L"EXT_OPHINT",        L"EXT_WB",
    L"EXT_EXPOSURE",   L"EXT_FOCUSMODE",     L"EXT_ISO",           L"EXT_FIELDOFVIEW",
    L"EXT_EVCOM",      L"EXT_ANGLEOFFSET",   L"EXT_METADATA",      L"EXT_FOCUSPRIORITY",
    L"EXT_FOCUSSTATE", L"EXT_ANGLEOFFSET",   L"EXT_ROICONFIGCAPS", L"EXT_PHOTOCONFIRMATION",
    L"EXT_ZOOM",       L"EXT_MCC",           L"EXT_ISOASV",        L"EXT_VIDEOSTABILIZATION",
    L"EXT_VFR",        L"EXT_FACEDETECTION", L"EXT_VIDEOHDR",      L"EXT_HISTOGRAM",
    L"EXT_OIS",        L"EXT_ADVANCEDPHOTO", L"EXT_PROFILE",       L"EXT_FACEAUTHMODE"};

const wchar_t* Row(std::span<const wchar_t* const> table, ULONG id) {
    // An empty name would be the key's default value, which all the unnamed ids would then share.
    return id < table.size() && *table[id] != 0 ? table[id] : nullptr;
}

// "VID_vvvv&PID_pppp&MI_nn" and the instance id.
struct InterfaceNames {
    std::wstring vidPid;
    std::wstring instanceId;
};

struct KeyNames {
    InterfaceNames own;
    InterfaceNames partner;
};

std::optional<KeyNames> KeyNamesOf(const std::wstring& devicePath) {
    constexpr size_t kVidPidLength = 23;
    DbgPrintW(L"<DMFT> dev_path=%s\n", devicePath.c_str());
    const std::wstring path = ToUpper(devicePath);

    std::vector<size_t> marks;
    for (size_t at = path.find(L'#'); at != std::wstring::npos; at = path.find(L'#', at + 1)) {
        marks.push_back(at);
    }
    if (path.find(L"VID_") == std::wstring::npos || marks.size() < 3 || marks[2] == marks[1] + 1) {
        return std::nullopt;
    }

    const InterfaceNames own{path.substr(marks[0] + 1, kVidPidLength),
                             path.substr(marks[1] + 1, marks[2] - marks[1] - 1)};
    InterfaceNames partner = own;
    const wchar_t partnerDigit = own.instanceId.back() == L'0' ? L'2' : L'0';
    partner.vidPid.back() = partnerDigit;
    partner.instanceId.back() = partnerDigit;
    return KeyNames{own, partner};
}

// One key on the way down, and what the trace calls it.
struct Level {
    const wchar_t* name;
    const char* label;
    const char* failureLabel = label;
};

// Opens or creates each level below the one before; null if one cannot be had.
RegistryKey OpenChain(HKEY parent, std::span<const Level> levels, const char* suffix = "") {
    RegistryKey last;
    for (const Level& level : levels) {
        RegistryKey key;
        if (key.Open(parent, level.name) != ERROR_SUCCESS) {
            DbgPrint("create %s%s \n", level.label, suffix);
            if (const LSTATUS status = key.Create(parent, level.name); status != ERROR_SUCCESS) {
                DbgPrint("create %s%s failed ,error code is %d  \n", level.failureLabel, suffix, status);
                return {};
            }
        }
        last = std::move(key);
        parent = last;
    }
    return last;
}

RegistryKey OpenInterfaceKey(HKEY root, const InterfaceNames& names, const char* suffix) {
    const Level levels[] = {
        {names.vidPid.c_str(), "key VIDPID"},
        {names.instanceId.c_str(), "key InstanceID"},
        {L"Device Parameters", "Parameters"},
        {L"CrvSaveProperty", "SaveProperty"},
    };
    return OpenChain(root, levels, suffix);
}

void TraceVidPids(const KeyNames& names) {
    DbgPrintW(L"wszVIDPID  = %s  \n", names.own.vidPid.c_str());
    DbgPrintW(L"wszVIDPID2 = %s  \n", names.partner.vidPid.c_str());
}

}  // namespace

bool InitHardwareKey(const std::wstring& devicePath, PersistenceKeys& keys) {
    const TraceScope trace("InitHardwareKey");
    const std::optional<KeyNames> names = KeyNamesOf(devicePath);
    if (!names) {
        return false;
    }
    TraceVidPids(*names);
    DbgPrintW(L"wszInstanceID  = %s  \n", names->own.instanceId.c_str());
    DbgPrintW(L"wszInstanceID2 = %s  \n", names->partner.instanceId.c_str());

    RegistryKey usb;
    if (usb.Open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\USB") != ERROR_SUCCESS) {
        DbgPrint("open key SYSTEM\\CurrentControlSet\\Enum\\USB fail \n");
        return false;
    }
    keys.own = OpenInterfaceKey(usb, names->own, "");
    if (!keys.own) {
        return false;
    }

    // The system lists the partner only if the camera has one, and we must not invent a device.
    if (RegistryKey().Open(usb, names->partner.vidPid.c_str()) == ERROR_SUCCESS) {
        keys.partner = OpenInterfaceKey(usb, names->partner, "2");
    } else {
        DbgPrint("Open key VIDPID2 fail\n");
    }
    return true;
}

bool InitSoftwareKey(const std::wstring& devicePath, PersistenceKeys& keys) {
    const TraceScope trace("InitSoftwareKey");
    const std::optional<KeyNames> names = KeyNamesOf(devicePath);
    if (!names) {
        return false;
    }
    TraceVidPids(*names);

    constexpr Level kRootLevels[] = {
        {L"SOFTWARE\\Corvane", "key SOFTWARE\\Corvane"},
        {L"DMFT", "key SOFTWARE\\Corvane\\DMFT", "key SOFTWARE\\Corvane"},
    };
    const RegistryKey root = OpenChain(HKEY_CURRENT_USER, kRootLevels);
    if (!root) {
        return false;
    }
    keys.own = OpenInterfaceKey(root, names->own, "");
    if (!keys.own) {
        return false;
    }
    keys.partner = OpenInterfaceKey(root, names->partner, "2");
    return true;
}

PersistenceKeys OpenPersistenceKeys(const std::wstring& devicePath) {
    PersistenceKeys keys;
    if (!InitHardwareKey(devicePath, keys)) {
        InitSoftwareKey(devicePath, keys);
    }
    return keys;
}

const wchar_t* PropertySaveNames::Camera(ULONG id) {
    return Row(kCameraNames, id);
}

const wchar_t* PropertySaveNames::Proc(ULONG id) {
    return Row(kProcNames, id);
}

const wchar_t* PropertySaveNames::Extended(ULONG id) {
    return Row(kExtendedNames, id);
}

const wchar_t* PropertySaveNames::Classic(const GUID& set, ULONG id) {
    return set == PROPSETID_VIDCAP_CAMERACONTROL  ? Camera(id)
           : set == PROPSETID_VIDCAP_VIDEOPROCAMP ? Proc(id)
                                                  : nullptr;
}

std::optional<StoredControl> ReadStoredControl(HKEY key, const wchar_t* name) {
    const std::optional<uint64_t> stored = ReadRegistryQWord(key, name);
    if (!stored) {
        return std::nullopt;
    }
    return StoredControl{static_cast<LONG>(*stored), static_cast<ULONG>(*stored >> 32)};
}

void WriteStoredControl(HKEY key, const wchar_t* name, StoredControl control) {
    WriterRegistryQWord(key, name, uint64_t{control.flags} << 32 | static_cast<uint32_t>(control.value));
}

void StoreFaceAuthMode(const PersistenceKeys& keys, uint64_t mode) {
    WriterRegistryQWord(keys.own, PropertySaveNames::kFaceAuthMode, mode);
    if (keys.partner) {
        WriterRegistryQWord(keys.partner, PropertySaveNames::kFaceAuthMode, mode);
    }
}

}  // namespace cvdmft
