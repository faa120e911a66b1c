#include "device/persistence_keys.h"

#include <array>
#include <span>
#include <utility>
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

// Upper-cases the caller's path, as the names of the system's device keys are. Traces the path, and the names found.
std::optional<KeyNames> KeyNamesOf(std::wstring& devicePath) {
    constexpr size_t kVidPidLength = 23;
    DbgPrintW(L"<DMFT> dev_path=%s\n", devicePath.c_str());
    devicePath = ToUpper(std::move(devicePath));
    const std::wstring& path = devicePath;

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
    DbgPrintW(L"wszVIDPID  = %s  \n", own.vidPid.c_str());
    DbgPrintW(L"wszVIDPID2 = %s  \n", partner.vidPid.c_str());
    return KeyNames{own, partner};
}

// One key on the way down, and what the trace calls it.
struct Level {
    const wchar_t* name;
    const char* label;
    const char* failureLabel = label;
};

// Null, with the error in the trace, if the key can be neither opened nor created.
RegistryKey OpenOrCreate(HKEY parent, const Level& level, const char* suffix = "") {
    RegistryKey key;
    if (key.Open(parent, level.name) != ERROR_SUCCESS) {
        DbgPrint("create %s%s \n", level.label, suffix);
        if (const LSTATUS status = key.Create(parent, level.name); status != ERROR_SUCCESS) {
            DbgPrint("create %s%s failed ,error code is %d  \n", level.failureLabel, suffix, status);
        }
    }
    return key;
}

using InterfaceLevels = std::array<Level, 4>;

InterfaceLevels LevelsOf(const InterfaceNames& names) {
    return {{{names.vidPid.c_str(), "key VIDPID"},
             {names.instanceId.c_str(), "key InstanceID"},
             {L"Device Parameters", "Parameters"},
             {L"CrvSaveProperty", "SaveProperty"}}};
}

// Under the system's device keys the partner's first level is only looked for: we must not invent a device.
enum class PartnerDevice { MustExist, MayBeCreated };

// Goes down the own chain and the partner's together, level by level, the own key first at each. A level of the own
// chain that cannot be had ends it all; one of the partner's ends only the partner's chain.
bool OpenKeyPair(HKEY root, const KeyNames& names, PartnerDevice device, PersistenceKeys& keys) {
    const InterfaceLevels own = LevelsOf(names.own);
    const InterfaceLevels partner = LevelsOf(names.partner);
    RegistryKey ownKey;
    RegistryKey partnerKey;
    bool partnerAlive = true;
    for (size_t level = 0; level < own.size(); ++level) {
        RegistryKey nextOwn = OpenOrCreate(level == 0 ? root : HKEY{ownKey}, own[level]);
        if (!nextOwn) {
            return false;
        }
        ownKey = std::move(nextOwn);

        if (!partnerAlive) {
            continue;
        }
        RegistryKey nextPartner;
        if (level == 0 && device == PartnerDevice::MustExist) {
            if (nextPartner.Open(root, partner[level].name) != ERROR_SUCCESS) {
                DbgPrint("Open key VIDPID2 fail\n");
            }
        } else {
            nextPartner = OpenOrCreate(level == 0 ? root : HKEY{partnerKey}, partner[level], "2");
        }
        partnerAlive = HKEY{nextPartner} != nullptr;
        partnerKey = std::move(nextPartner);
    }
    keys.own = std::move(ownKey);
    keys.partner = std::move(partnerKey);
    return true;
}

}  // namespace

bool InitHardwareKey(std::wstring& devicePath, PersistenceKeys& keys) {
    const TraceScope trace("InitHardwareKey");
    const std::optional<KeyNames> names = KeyNamesOf(devicePath);
    if (!names) {
        return false;
    }
    DbgPrintW(L"wszInstanceID  = %s  \n", names->own.instanceId.c_str());
    DbgPrintW(L"wszInstanceID2 = %s  \n", names->partner.instanceId.c_str());

    RegistryKey usb;
    if (usb.Open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\USB") != ERROR_SUCCESS) {
        DbgPrint("open key SYSTEM\\CurrentControlSet\\Enum\\USB fail \n");
        return false;
    }
    return OpenKeyPair(usb, *names, PartnerDevice::MustExist, keys);
}

bool InitSoftwareKey(std::wstring& devicePath, PersistenceKeys& keys) {
    const TraceScope trace("InitSoftwareKey");
    const std::optional<KeyNames> names = KeyNamesOf(devicePath);
    if (!names) {
        return false;
    }

    const RegistryKey corvane = OpenOrCreate(HKEY_CURRENT_USER, {L"SOFTWARE\\Corvane", "key SOFTWARE\\Corvane"});
    if (!corvane) {
        return false;
    }
    const RegistryKey root = OpenOrCreate(corvane, {L"DMFT", "key SOFTWARE\\Corvane\\DMFT", "key SOFTWARE\\Corvane"});
    return root && OpenKeyPair(root, *names, PartnerDevice::MayBeCreated, keys);
}

PersistenceKeys OpenPersistenceKeys(std::wstring& devicePath) {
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
