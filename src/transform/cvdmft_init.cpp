// Initialisation: the connection to the camera, and everything that is read once about it and the PC.
#include <cstdio>

#include "controllers/ir_controller.h"
#include "controllers/rgb_controller.h"
#include "device/usb_path.h"
#include "platform/guids.h"
#include "processors/denoise/tnr_params.h"
#include "transform/customization.h"
#include "transform/cvdmft.h"
#include "transform/pc_model.h"
#include "util/handle.h"
#include "util/text.h"

namespace cvdmft {
namespace {

constexpr wchar_t kVideoCameraCategory[] = L"{e5323777-f976-4f5b-9b55-b94699c46e44}";
constexpr wchar_t kSensorCameraCategory[] = L"{24e552d7-6523-47f7-a647-d3465bf1f5ca}";
constexpr DWORD kLastBuildWithoutEcp = 16299;

CriticalSection g_logFileLock;
UniqueHandle g_LogFile;

bool IsFolderExist(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// An empty, dated file shows a support engineer that the transform was loaded, without a trace session.
void OpenLogFile() {
    if (!IsFolderExist(L"C:\\Corvane\\CvDMFT\\")) {
        return;
    }
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t path[MAX_PATH] = {};
    _snwprintf(path, MAX_PATH - 1, L"C:\\Corvane\\CvDMFT\\log (%04d_%02d_%02d %02d_%02d_%02d).txt", now.wYear,
               now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    UniqueHandle file = OwnFile(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const ScopedLock lock(g_logFileLock);
    g_LogFile = std::move(file);
}

template <typename Interface>
void QueryOptional(IUnknown* filter, ComPtr<Interface>& out) {
    const HRESULT hr = filter->QueryInterface(IID_PPV_ARGS(out.Put()));
    DbgPrint("<DMFT> hResult  0x%08X \n", hr);
}

// Stores the privacy mode back with its state, put right if it is missing or unknown.
void NormalizePrivacyMode(HKEY key) {
    const uint32_t stored =
        ReadRegistryDWORD(key, PropertySaveNames::kPrivacyMode).value_or(PrivacyState::kShutterMode);
    WriterRegistryDWORD(key, PropertySaveNames::kPrivacyStatus, 0);
    WriterRegistryDWORD(key, PropertySaveNames::kPrivacyMode, stored <= PrivacyState::kApplicationMode ? stored : 0);
    WriterRegistryDWORD(key, PropertySaveNames::kPrivacyState, stored == PrivacyState::kApplicationMode ? 1 : 0);
}

// A transform that is initialised again must not steer the camera by the faces of its last stream.
void ForgetFaces(FaceState& face) {
    const ScopedLock lock(face.lock);
    face.faces.clear();
    face.frameSize = {};
    face.m_lastROICoordinate = {};
    face.m_bRoiValid = false;
}

uint64_t ReadFlagsOrAuto(HKEY key, const wchar_t* name, const char* control) {
    const auto flags = ReadRegistryQWord(key, name);
    if (!flags) {
        DbgPrint("read %s failed \n", control);
    }
    return flags.value_or(ExtendedControlState::kAutoFlags);
}

void ReadManualWhiteBalance(HKEY key, ExtendedControlState::WhiteBalance& balance) {
    const auto stored = ReadRegistryQWord(key, PropertySaveNames::kManualWhiteBalance);
    if (!stored) {
        balance.mode = KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET;
        balance.preset = KSCAMERA_EXTENDEDPROP_WBPRESET_FLUORESCENT;
        return;
    }
    balance.mode = static_cast<uint32_t>(*stored >> 32);
    const bool isPreset = balance.mode == KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET;
    (isPreset ? balance.preset : balance.temperature) = static_cast<uint32_t>(*stored);
}

}  // namespace

HRESULT CCvDMFT::InitializeTransform(IMFAttributes* attributes) {
    return Call("CCvDMFT::InitializeTransform", [&] {
        RETURN_IF_NULL(attributes, E_INVALIDARG);
        const ScopedLock lock(m_lock);
        const ScopedLock replacing(m_controllerLock);
        // Shutdown may have begun while this call waited behind a state change. It deletes the controller whose
        // waits it has woken, so that one stays.
        if (m_shutdownBegun) {
            return MF_E_SHUTDOWN;
        }
        DeleteController();
        RETURN_IF_FAILED(Initialize(*attributes));
        m_initialized = true;
        return S_OK;
    });
}

HRESULT CCvDMFT::Initialize(IMFAttributes& attributes) {
    ComPtr<IMFAttributes> sourceAttributes;
    RETURN_IF_FAILED(ConnectSource(attributes));
    RETURN_IF_FAILED(m_source->GetAttributes(sourceAttributes.Put()));
    RETURN_IF_NULL(sourceAttributes, E_UNEXPECTED);
    std::wstring path;
    RETURN_IF_FAILED(ReadDevicePath(attributes, *sourceAttributes, path));

    DbgPrintW(L"<DMFT> dev_path=%s\n", path.c_str());
    m_state.usbId = ParseVidPid(path).value_or(UsbId{});
    m_state.deviceData = DeviceData::Load();
    m_state.keys = OpenPersistenceKeys(path);
    m_state.devicePath = path;

    DebugECP();
    const bool noDenoise = CheckBiosVersion(BiosList::NoDenoise);
    m_state.defaultHueSaturation =
        CheckBiosVersion(BiosList::HueSaturation) && m_state.IsModule(ModuleList::DefaultHueSaturation);
    const BiosFlags bios{noDenoise, CheckBiosVersion(BiosList::Denoise)};
    InitBlurControlList();

    CreateController(path);
    InitDeviceConfig();
    StartCustomize(m_state, bios);
    LastShutterOnMode();
    return m_controller->InitPins(m_streamCounts);
}

HRESULT CCvDMFT::ConnectSource(IMFAttributes& attributes) {
    ComPtr<IUnknown> filter;
    RETURN_IF_FAILED(attributes.GetUnknown(MF_DEVICEMFT_CONNECTED_FILTER_KSCONTROL, IID_PPV_ARGS(filter.Put())));
    RETURN_IF_FAILED(filter->QueryInterface(IID_PPV_ARGS(m_source.Put())));
    RETURN_IF_FAILED(m_source->QueryInterface(IID_PPV_ARGS(m_state.camera.sourceControl.Put())));
    OpenLogFile();
    OpenCameraControls(filter.Get());

    DWORD inputs = 0;
    DWORD outputs = 0;
    return m_source->GetStreamCount(&inputs, &outputs);
}

void CCvDMFT::OpenCameraControls(IUnknown* filter) {
    CameraAccess& camera = m_state.camera;
    HRESULT hr = S_OK;
    if (!m_vendorCommandUnit) {
        m_vendorCommandUnit = CrvExtUnit::Open(camera.sourceControl.Get(), kVendorCommandUnit, &hr);
    }
    if (!m_vendorCommandUnit) {
        DbgPrint("<DMFT>  Vendor cmd is not exist 0x%08X !\n", hr);
    }
    if (!m_extendedUnit) {
        m_extendedUnit = CrvExtUnit::Open(camera.sourceControl.Get(), kExtendedUnit, &hr);
    }
    if (!m_extendedUnit) {
        DbgPrint("<DMFT>  Extended is not exist  0x%08X !\n", hr);
    }

    QueryOptional(filter, camera.videoProcAmp);
    QueryOptional(filter, camera.cameraControl);
    if (!camera.vendorDevice) {
        camera.vendorDevice = std::make_unique<CCvdIRCam>(camera.sourceControl.Get(), camera.vendorCommandLock);
    }
    if (!camera.cameraControl) {
        DbgPrint("<DMFT>  Vendor cmd is not exist!");
        camera.vendorDevice.reset();
    }
}

HRESULT CCvDMFT::ReadDevicePath(IMFAttributes& attributes, IMFAttributes& sourceAttributes, std::wstring& path) {
    if (SUCCEEDED(ReadString(attributes, MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE_VIDCAP_SYMBOLIC_LINK, path))) {
        DbgPrintW(L"<DMFT> Symbolic link=%s\n", path.c_str());
        return S_OK;
    }
    const HRESULT hr = ReadString(sourceAttributes, MFT_ENUM_HARDWARE_URL_Attribute, path);
    DbgPrint("<DMFT> cchLength : %d \n", static_cast<int>(path.size()));
    return hr;
}

void CCvDMFT::CreateController(const std::wstring& devicePath) {
    const std::wstring path = ToLower(devicePath);
    DbgPrintW(L"<DMFT> dev_path=%s\n", path.c_str());
    m_state.isSensorCamera =
        path.find(kVideoCameraCategory) == path.npos && path.find(kSensorCameraCategory) != path.npos;

    const ControllerHost host{*this, *this};
    if (m_state.isSensorCamera) {
        m_controller = std::make_unique<IRController>(m_source.Get(), host);
    } else {
        m_controller = std::make_unique<RGBController>(m_source.Get(), host);
    }
}

// Decides whether this PC takes part in the privacy control (ECP). Two registry values force it, for debugging.
void CCvDMFT::DebugECP() {
    const HKEY key = m_state.keys.own;
    const bool forcedNewMode = ReadRegistryDWORD(key, L"DebugECPNewMode") == 1u;
    const bool forced = ReadRegistryDWORD(key, L"DebugECP") == 1u || forcedNewMode;
    m_state.m_bCoverSensorWatched = forced;
    m_state.privacy.ecpMode = forcedNewMode;
    if (!forced && WindowsBuildNumber() <= kLastBuildWithoutEcp) {
        DbgPrint("<DMFT> warning :ECP only surpport on RS4.\n");
        return;
    }

    NormalizePrivacyMode(key);
    if (!forced) {
        const PcModel pc;
        const bool listed = pc.IsListed(m_state.deviceData, BiosList::Ecp);
        m_state.privacy.ecpMode = pc.IsListed(m_state.deviceData, BiosList::NewEcp) || listed;
        m_state.m_bCoverSensorWatched = m_state.privacy.ecpMode;
    } else if (!forcedNewMode) {
        WriterRegistryDWORD(key, PropertySaveNames::kPrivacyMode, PrivacyState::kShutterMode);
        WriterRegistryDWORD(key, PropertySaveNames::kPrivacyState, 0);
    }
    if (m_state.m_bCoverSensorWatched) {
        WriterRegistryDWORD(key, PropertySaveNames::kPrivacyStatus, 1);
    }
    DbgPrint("<DMFT> %sm_bSupportBOISVersion %d \n", forced ? "for Debug ECP " : "", m_state.m_bCoverSensorWatched);
}

bool CCvDMFT::CheckBiosVersion(BiosList list) const {
    return PcModel().IsListed(m_state.deviceData, list);
}

void CCvDMFT::InitBlurControlList() {
    const TraceScope trace("CCvDMFT::InitBlurControlList");
    const CCvdIRCam* device = m_state.camera.vendorDevice.get();
    m_state.m_bSupportBgBlur = device && device->IsSupportBlurControl() && CheckBiosVersion(BiosList::Blur);
}

void CCvDMFT::InitDeviceConfig() {
    const TraceScope trace("CCvDMFT::InitDeviceConfig");
    const HKEY key = m_state.keys.own;
    DeviceConfig& config = m_state.m_deviceConfig;
    std::destroy_at(&config);  // Its atomic member rules out an assignment.
    std::construct_at(&config);
    g_TNRLevel = config.TNRLevel;
    ForgetFaces(m_state.face);
    InitDefaultRegion(m_state.denoiseSensorLevels);

    ExtendedControlState& controls = m_state.controls;
    controls.focus.flags =
        ReadRegistryQWord(key, PropertySaveNames::kFocusMode).value_or(ExtendedControlState::kAutoFocusFlags);
    controls.whiteBalance.flags = ReadFlagsOrAuto(key, PropertySaveNames::kWhiteBalanceMode, "wb");
    if (controls.whiteBalance.flags == KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_MANUAL) {
        ReadManualWhiteBalance(key, controls.whiteBalance);
    }
    controls.exposure.flags = ReadFlagsOrAuto(key, PropertySaveNames::kExposureMode, "exposure");
    ReadLastShutterMode();

    config.EnableFaceAE = ReadRegistryDWORD(key, PropertySaveNames::kFaceExposure).value_or(0);
    DbgPrint("<DMFT> EnableFaceAE is %d \n", config.EnableFaceAE.load());
    if (!ReadRegistryDWORD(key, PropertySaveNames::kBlurMode)) {
        WriterRegistryDWORD(key, PropertySaveNames::kBlurMode, 1);
        DbgPrint("<DMFT>Reset BlurControlMode to BlurMode \n");
    }
}

void CCvDMFT::ReadLastShutterMode() {
    const auto stored = ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kLastShutterClosed);
    if (!stored) {
        DbgPrint("<DMFT>read LastShutterOnMode failed \n");
    }
    DbgPrint("<DMFT>LastShutterOnMode is %d \n", stored.value_or(0));
    m_state.privacy.lastShutterClosed = stored == 1u;
}

// The shutter may have been opened while nobody watched, so the cover sensor is made to look again.
void CCvDMFT::LastShutterOnMode() {
    static constexpr std::pair<ModuleList, uint16_t> kResetRegisters[] = {
        {ModuleList::ShutterResetC641, 0xC641},
        {ModuleList::ShutterResetC648, 0xC648},
        {ModuleList::ShutterResetC649, 0xC649},
    };
    ReadLastShutterMode();
    if (!m_state.privacy.lastShutterClosed) {
        return;
    }
    if (m_state.camera.extUnit) {
        const HRESULT hr = SetUnitControl(CRV_EXT_COVER_MODE_CTL, 0);
        DbgPrint("<DMFT> set CRV_EXT_COVER_MODE_CTL result :0x%08X\n", hr);
    }
    for (const auto& [modules, address] : kResetRegisters) {
        if (m_state.IsModule(modules)) {
            cmdXMemWrite(address, 0);
        }
    }
    DbgPrint("<DMFT> Reset TSP by register");
}

}  // namespace cvdmft
