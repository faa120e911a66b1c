// Where a camera interface's control values and settings are stored, and under which names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/registry.h"

namespace cvdmft {

// The key of this interface and that of its partner: the IR interface of a colour camera, and the reverse.
// Either may be null.
struct PersistenceKeys {
    RegistryKey own;
    RegistryKey partner;
};

// Each gives true if the own key is open, and upper-cases the caller's path.
bool InitHardwareKey(std::wstring& devicePath, PersistenceKeys& keys);
bool InitSoftwareKey(std::wstring& devicePath, PersistenceKeys& keys);

// Under the device's hardware key or, failing that, under the user's software key.
PersistenceKeys OpenPersistenceKeys(std::wstring& devicePath);

// The value names of the controls, by property id; null for an id that has none and so is not stored.
// Installed cameras hold values under these very spellings.
struct PropertySaveNames {
    static constexpr ULONG kClassicRows = 32;

    // The rows that are also used without a request. The manual white balance has taken the photo mode's.
    static constexpr const wchar_t* kPrivacy = L"CAMERA_PRIVACY";
    static constexpr const wchar_t* kHue = L"PROC_HUE";
    static constexpr const wchar_t* kPowerLine = L"PROC_POWERLINE";
    static constexpr const wchar_t* kManualWhiteBalance = L"EXT_PHOTOMODE";
    static constexpr const wchar_t* kWhiteBalanceMode = L"EXT_WB";
    static constexpr const wchar_t* kExposureMode = L"EXT_EXPOSURE";
    static constexpr const wchar_t* kFocusMode = L"EXT_FOCUSMODE";
    static constexpr const wchar_t* kFaceDetection = L"EXT_FACEDETECTION";
    static constexpr const wchar_t* kFaceAuthMode = L"EXT_FACEAUTHMODE";

    // The values that have no row.
    static constexpr const wchar_t* kColorEnable = L"EXT_COLORENABLE";
    static constexpr const wchar_t* kMirrorFlip = L"MirrorFlipValue";
    static constexpr const wchar_t* kBlurSwitch = L"OpenBlurForProperty";
    static constexpr const wchar_t* kBlurMode = L"BlurControlMode";
    static constexpr const wchar_t* kFaceExposure = L"EnableFaceAE";
    static constexpr const wchar_t* kShowFaceRoi = L"ShowFaceROI";
    static constexpr const wchar_t* kPrivacyStatus = L"PrivacyStatus";
    static constexpr const wchar_t* kPrivacyMode = L"PrivacyMode";
    static constexpr const wchar_t* kPrivacyState = L"PrivacyState";
    static constexpr const wchar_t* kLastShutterClosed = L"LastShutterOnMode";
    // 1 while the privacy control is on at the user's wish, so that an opening shutter must leave it on.
    static constexpr const wchar_t* kUserPrivacy = L"PrivacySetByUser";

    static const wchar_t* Camera(ULONG id);
    static const wchar_t* Proc(ULONG id);
    static const wchar_t* Extended(ULONG id);
    // Camera or Proc, by the property's set; null for any other set.
    static const wchar_t* Classic(const GUID& set, ULONG id);
};

// A classic control as it is stored: the flags in the high half of a QWORD and the value in the low half.
struct StoredControl {
    LONG value = 0;
    ULONG flags = 0;
};

std::optional<StoredControl> ReadStoredControl(HKEY key, const wchar_t* name);
void WriteStoredControl(HKEY key, const wchar_t* name, StoredControl control);

// Writes the face-authentication mode for both interfaces.
void StoreFaceAuthMode(const PersistenceKeys& keys, uint64_t mode);

}  // namespace cvdmft
