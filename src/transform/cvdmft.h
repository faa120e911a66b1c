#pragma once

#include <atomic>
#include <ctime>
#include <memory>
#include <string>

#include "controllers/basecontroller.h"
#include "controllers/dmft_event_handler.h"
#include "controls/control_services.h"
#include "controls/extended_property.h"
#include "device/transform_state.h"
#include "platform/device_transform.h"
#include "processors/stream_services.h"
#include "transform/mftpeventgenerator.h"
#include "transform/transform_face.h"
#include "util/call_gate.h"
#include "util/com_object.h"
#include "util/result.h"

// The transform's first interface table: the device transform's, then two operations of its own.
struct ICvDeviceTransform : IMFDeviceTransform {
    STDMETHOD(GetInputStreamAttributesEx)(DWORD stream, IMFAttributes** attributes) = 0;
    STDMETHOD(GetOutputStreamAttributesEx)(DWORD stream, IMFAttributes** attributes) = 0;
};
ATTACH_INTERFACE_ID(ICvDeviceTransform, "D818FBD8-FC46-42F2-87AC-1EA2D1F9BF32"_guid)

namespace cvdmft {

// The device transform. The frame server calls InitializeTransform first; after that any thread may call anything.
//
// Every call passes m_gate, which Shutdown closes and drains before it deletes the controller. m_lock serialises
// the messages and the output side's state changes; frames, controls and the input side do without it, because a
// state change holds it while it waits for the frame server to answer on the input side.
class CCvDMFT final
    : public ComObject<ICvDeviceTransform, IMFShutdown, CMediaEventGenerator, IMFRealTimeClientEx, IKsControl>,
      private IStreamServices,
      private IControlServices {
public:
    static HRESULT CreateInstance(REFIID iid, void** out);

    CCvDMFT();
    ~CCvDMFT() override;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;

    // IMFDeviceTransform
    STDMETHODIMP InitializeTransform(IMFAttributes* attributes) override;
    STDMETHODIMP GetInputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) override;
    STDMETHODIMP GetInputCurrentType(DWORD stream, IMFMediaType** type) override;
    STDMETHODIMP GetInputStreamAttributes(DWORD stream, IMFAttributes** attributes) override;
    STDMETHODIMP GetOutputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) override;
    STDMETHODIMP GetOutputCurrentType(DWORD stream, IMFMediaType** type) override;
    STDMETHODIMP GetOutputStreamAttributes(DWORD stream, IMFAttributes** attributes) override;
    STDMETHODIMP GetStreamCount(DWORD* inputs, DWORD* outputs) override;
    STDMETHODIMP GetStreamIDs(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity, DWORD* outputIds) override;
    STDMETHODIMP ProcessEvent(DWORD stream, IMFMediaEvent* event) override;
    // Takes over the caller's reference to the sample, whatever the result.
    STDMETHODIMP ProcessInput(DWORD stream, IMFSample* sample, DWORD flags) override;
    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE message, ULONG_PTR parameter) override;
    STDMETHODIMP ProcessOutput(DWORD flags, DWORD count, MFT_OUTPUT_DATA_BUFFER* buffers, DWORD* status) override;
    STDMETHODIMP SetInputStreamState(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD flags) override;
    STDMETHODIMP GetInputStreamState(DWORD stream, DeviceStreamState* state) override;
    STDMETHODIMP SetOutputStreamState(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD flags) override;
    STDMETHODIMP GetOutputStreamState(DWORD stream, DeviceStreamState* state) override;
    STDMETHODIMP GetInputStreamPreferredState(DWORD stream, DeviceStreamState* state, IMFMediaType** type) override;
    STDMETHODIMP FlushInputStream(DWORD stream, DWORD flags) override;
    STDMETHODIMP FlushOutputStream(DWORD stream, DWORD flags) override;

    // ICvDeviceTransform
    STDMETHODIMP GetInputStreamAttributesEx(DWORD stream, IMFAttributes** out) override {
        return GetInputStreamAttributes(stream, out);
    }
    STDMETHODIMP GetOutputStreamAttributesEx(DWORD stream, IMFAttributes** out) override {
        return GetOutputStreamAttributes(stream, out);
    }

    // For the IMFTransform face.
    HRESULT GetAttributes(IMFAttributes** attributes);

    // IMFShutdown
    STDMETHODIMP Shutdown() override;
    STDMETHODIMP GetShutdownStatus(MFSHUTDOWN_STATUS* status) override;

    // IMFRealTimeClientEx
    STDMETHODIMP RegisterThreadsEx(DWORD* taskIndex, LPCWSTR className, LONG basePriority) override;
    STDMETHODIMP UnregisterThreads() override;
    STDMETHODIMP SetWorkQueueEx(DWORD queueId, LONG basePriority) override;

    // IKsControl
    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG propertyLength, void* data, ULONG dataLength,
                            ULONG* bytesReturned) override;
    STDMETHODIMP KsMethod(PKSMETHOD method, ULONG methodLength, void* data, ULONG dataLength,
                          ULONG* bytesReturned) override;
    STDMETHODIMP KsEvent(PKSEVENT event, ULONG eventLength, void* data, ULONG dataLength,
                         ULONG* bytesReturned) override;

    // library/cvdmft_further.cpp
    // Sets a register that one firmware leaves wrong, if this is that firmware.
    HRESULT PatchFirmwareRegister();
    // Handlers of the extended region controls that give fixed answers and never reach the camera.
    static HRESULT RoiConfigCapsHandler(CExtendedProperty&, const KsRequest& request, IControlServices&);
    static HRESULT RoiIspControlHandler(CExtendedProperty&, const KsRequest& request, IControlServices&);

private:
    enum class RoiKind { None, Standard, ExtensionUnit };
    struct StateChange;

    // The frame of every call from outside: traced, refused after Shutdown, and free of exceptions.
    template <typename Body>
    HRESULT Call(const char* name, Body body) {
        const TraceScope trace(name);
        const CallGate::Pass pass(m_gate);
        return pass ? ExceptionBoundary(body) : MF_E_SHUTDOWN;
    }

    // The same for a call that needs the controller.
    template <typename Body>
    HRESULT InitializedCall(const char* name, Body body) {
        return Call(name, [&] { return m_initialized ? body() : MF_E_NOT_INITIALIZED; });
    }

    // cvdmft.cpp
    HRESULT CreateAttributes();
    void DeleteController();
    HRESULT QueueMediaEvent(MediaEventType type, const GUID& extendedType, DWORD stream);
    TransformState& State() override { return m_state; }
    HRESULT QueueStreamEvent(MediaEventType type) override;
    ComPtr<IUnknown> DeviceManager() override;
    DWORD WorkQueueId() override { return m_workQueueId; }

    // cvdmft_init.cpp
    HRESULT Initialize(IMFAttributes& attributes);
    HRESULT ConnectSource(IMFAttributes& attributes);
    void OpenCameraControls(IUnknown* filter);
    static HRESULT ReadDevicePath(IMFAttributes& attributes, IMFAttributes& sourceAttributes, std::wstring& path);
    void CreateController(const std::wstring& devicePath);
    void DebugECP();
    void InitBlurControlList();
    bool CheckBiosVersion(BiosList list) const;
    void InitDeviceConfig();
    void ReadLastShutterMode();
    void LastShutterOnMode();

    // cvdmft_states.cpp
    HRESULT SetDeviceManager(IUnknown* manager);
    void BeginStreaming();
    void EndStreaming();
    HRESULT ChangeMediaTypeEx(DWORD stream, IMFMediaType* type, DeviceStreamState requested);
    HRESULT ChangeInput(StateChange& change, DeviceStreamState state);
    void PrepareCameraForStart();
    void RestoreStoredControls();
    void PrepareCameraForStop();
    void NoteInputTypeChange(const StateChange& change);
    HRESULT ChangeOutput(const StateChange& change);

    // cvdmft_requests.cpp
    HRESULT AnswerProperty(const KsRequest& request);
    void ObserveRequest(const KsRequest& request);
    void ObservePrivacyRequest(const KsRequest& request);
    HRESULT PassToDriver(const KsRequest& request);
    HRESULT ControllerProperty(const KsRequest& request) override { return m_controller->KsProperty(request); }
    bool IsHandledProperty(const KSPROPERTY& property) override { return m_controller->IsHandledProperty(property); }
    CBaseVideoProcessor* FirstPinProcessor(std::string_view name) override {
        return m_controller->FirstPinProcessor(name);
    }

    // cvdmft_restore.cpp
    void RestoreControl();
    void RestoreCameraControls();
    void RestoreProcAmpControls();
    void RestoreColor();
    void RestorePrivacyMode();
    void RestoreBlur();
    void RestoreIRPrivacyControl();
    bool GetColorEnableControl() const;

    // cvdmft_regions.cpp
    bool HasROIControl() override;
    void ROIControl(RoiRequest request, RoiRecord& region, bool& roiMode) override;
    void StandardRoiControl(RoiRequest request, const RoiRecord& region, bool& roiMode);
    RoiRecord ConvertRegion(const RoiRecord& region) override;

    // cvdmft_chip.cpp
    VendorChannel Chip() { return {m_vendorCommandUnit.get(), m_state.camera.vendorCommandLock}; }
    HRESULT cmdXMemRead(uint16_t address, uint8_t& value) override { return cmdXMemRead(0, address, value); }
    HRESULT cmdXMemRead(uint16_t bank, uint16_t address, uint8_t& value);
    HRESULT cmdXMemWrite(uint16_t address, uint8_t value) override { return cmdXMemWrite(0, address, value); }
    HRESULT cmdXMemWrite(uint16_t bank, uint16_t address, uint8_t value) override;
    HRESULT GetFWInfo_VendorCmd() override;
    bool GetFaceTrackingGpio() override;
    HRESULT SetGrayMode(int32_t colorEnable) override;

    // cvdmft_controls.cpp
    uint32_t GetMirrorFlip() override;
    void SetMirrorFlip(uint32_t bits) override;
    uint32_t SetRotate(uint32_t quarterTurns) override;
    bool SupportPrivacyEnableCtl() override;
    HRESULT SetPrivacyEnableCtrl(int32_t value) override;
    bool SupportManualFlashCaptureCtl() override;
    HRESULT SetUnitControl(CrvExtControl id, uint64_t value) const;
    void AELockCB(bool lock) override;
    void AFLockCB(bool lock) override;
    void AWBLockCB(bool lock) override;
    bool PollFlickerRequest() override;
    void ClearFlickerRequest() override;
    bool TakeFlickerFlags(bool takeRequest, bool* refresh) override;

    CallGate m_gate;
    CriticalSection m_lock;
    // Taken after m_lock. InitializeTransform holds it while it replaces m_controller, Shutdown while it wakes the
    // controller's waits and marks the end.
    CriticalSection m_controllerLock;
    bool m_shutdownBegun = false;  // Guarded by m_controllerLock.
    std::atomic<bool> m_initialized = false;
    std::atomic<bool> m_shutDown = false;

    TransformFace<CCvDMFT> m_transformFace{*this};
    ComPtr<IMFAttributes> m_attributes;
    CDMFTEventHandler m_eventHandler;
    std::atomic<DWORD> m_workQueueId = MFASYNC_CALLBACK_QUEUE_MULTITHREADED;
    CriticalSection m_deviceManagerLock;
    ComPtr<IUnknown> m_deviceManager;

    TransformState m_state;
    ComPtr<IMFTransform> m_source;
    std::unique_ptr<CrvExtUnit> m_vendorCommandUnit;
    std::unique_ptr<CrvExtUnit> m_extendedUnit;
    RoiKind m_roiKind = RoiKind::None;
    std::atomic<std::clock_t> m_PhotoModetimestamp = 0;

    std::unique_ptr<BaseController> m_controller;
    StreamCounts m_streamCounts;
};

}  // namespace cvdmft
