// The frame server's messages and the changes of a stream's state and type.
#include "platform/direct3d.h"
#include "platform/guids.h"
#include "processors/custom_properties.h"
#include "transform/cvdmft.h"
#include "util/debug_text.h"

namespace cvdmft {
namespace {

bool IsStreamState(DeviceStreamState state) {
    // The test relies on DeviceStreamState_Disabled being the last state, with the value 3: 0 to 3
    // pass, and 4 makes the callers return E_INVALIDARG.
    return state <= DeviceStreamState_Disabled;
}

// The output state table: the state that the input must take. An output pin that is not running reports a stop.
DeviceStreamState InputStateFor(DeviceStreamState oldOutput, DeviceStreamState requested) {
    // A disabled output keeps its input disabled whatever is requested; from the other states the
    // request goes through unchanged, so a stopped output asked to run gives Run.
    return oldOutput == DeviceStreamState_Disabled ? DeviceStreamState_Disabled : requested;
}

void TraceType(IMFMediaType* type) {
    if (IsTraceEnabled()) {
        MediaTypePrinter(type).DumpAll();
    }
}

}  // namespace

// One call of SetOutputStreamState.
struct CCvDMFT::StateChange {
    // Run without a type is not a start: it changes the output's state, but prepares no camera and
    // restores no controls.
    bool Starts() const { return requested == DeviceStreamState_Run && newType; }
    // A running stream that is given another type: only the type is negotiated again, the camera is as it was.
    bool Restarts() const { return Starts() && oldOutputState == DeviceStreamState_Run; }
    // Only a stream that was running can stop, so a repeated stop does not shut the camera down
    // twice.
    bool Stops() const { return requested == DeviceStreamState_Stop && oldOutputState == DeviceStreamState_Run; }

    CInPin& input;
    COutPin& output;
    DeviceStreamState requested;
    ComPtr<IMFMediaType> newType;  // As the pin offers it; empty if none was given.
    // This begins as the input pin's current type. On a start FindInputTypeForOutputType may
    // replace it, and ChangeOutput then builds the conversion from the result.
    ComPtr<IMFMediaType> inputType;
    // The real value is filled in later, since it becomes known when the output pin is switched to
    // Disabled.
    DeviceStreamState oldOutputState = DeviceStreamState_Stop;
};

HRESULT CCvDMFT::ProcessMessage(MFT_MESSAGE_TYPE message, ULONG_PTR parameter) {
    return Call("CCvDMFT::ProcessMessage", [&] {
        const ScopedLock lock(m_lock);
        LogMftMessage(message);
        // The device manager is accepted before the transform is initialized, so this branch must
        // stay ahead of the check below.
        if (message == MFT_MESSAGE_SET_D3D_MANAGER) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the message carries its pointer as a number.
            return SetDeviceManager(reinterpret_cast<IUnknown*>(parameter));
        }
        if (!m_initialized) {
            return MF_E_NOT_INITIALIZED;
        }
        if (message == MFT_MESSAGE_COMMAND_FLUSH) {
            m_controller->FlushAllOutPins();
        } else if (message == MFT_MESSAGE_NOTIFY_BEGIN_STREAMING) {
            BeginStreaming();
        } else if (message == MFT_MESSAGE_NOTIFY_END_STREAMING) {
            EndStreaming();
        } else if (message == MFT_MESSAGE_NOTIFY_END_OF_STREAM) {
            // The end of a stream clears just this flag, which makes ROIControl do nothing. The
            // resetting of controls is left to EndStreaming. Messages not named here are answered
            // with S_OK.
            m_state.streaming = false;
        }
        return S_OK;
    });
}

HRESULT CCvDMFT::SetDeviceManager(IUnknown* manager) {
    // A null manager passes and clears the stored one. Any other object must offer the DXGI or the
    // Direct3D 9 manager interface, or the old manager stays in place.
    if (manager && !Query<IMFDXGIDeviceManager>(manager) && !Query<IDirect3DDeviceManager9>(manager)) {
        return E_NOINTERFACE;
    }
    const ScopedLock lock(m_deviceManagerLock);
    m_deviceManager = manager;
    return S_OK;
}

void CCvDMFT::BeginStreaming() {
    // ROIControl does its work only while this flag is set.
    m_state.streaming = true;
    if (m_state.m_deviceConfig.TNREnable) {
        OwnRequest<KSPROPERTY_CAMERACONTROL_DENOISE_S> reload(PROPSETID_VIDCAP_CAMERACONTROL,
                                                              KSPROPERTY_CAMERACONTROL_DENOISE, KSPROPERTY_TYPE_SET);
        reload.payload.control.Value = KSPROPERTY_CAMERACONTROL_DENOISE_S::kReloadDefaults;
        // The reload takes the same path as an application's property request. Its result is not
        // used, so a failure does not stop the start.
        m_controller->KsProperty(reload.View());
    }
}

// The next application finds the camera automatic and its lights off.
void CCvDMFT::EndStreaming() {
    m_state.streaming = false;
    {
        // The flags in memory and their registry copies change under one lock, so a holder of it
        // sees them agree.
        const ScopedLock lock(m_state.propertyLock);
        ExtendedControlState& controls = m_state.controls;
        controls.focus.flags = ExtendedControlState::kAutoFocusFlags;
        controls.exposure.flags = ExtendedControlState::kAutoFlags;
        controls.whiteBalance.flags = ExtendedControlState::kAutoFlags;
        WriterRegistryQWord(m_state.keys.own, PropertySaveNames::kFocusMode, controls.focus.flags);
        WriterRegistryQWord(m_state.keys.own, PropertySaveNames::kExposureMode, controls.exposure.flags);
        WriterRegistryQWord(m_state.keys.own, PropertySaveNames::kWhiteBalanceMode, controls.whiteBalance.flags);
    }
    if (m_state.isSensorCamera) {
        StoreFaceAuthMode(m_state.keys, KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_DISABLED);
    }
    // ChangeInput stops the same thread when a running output is stopped; this call also covers a
    // streaming end that comes without such a change.
    m_controller->StopCoverModeThread();
    SetUnitControl(CRV_EXT_LED_TORCH_CTL, 0);
}

// The frame server makes this call in answer to the event that ChangeInput queues. It must not
// take m_lock: SetOutputStreamState holds that lock while it waits for the answer, so the two
// would block each other if the call came on another thread.
HRESULT CCvDMFT::SetInputStreamState(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD flags) {
    return InitializedCall("CCvDMFT::SetInputStreamState", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        RETURN_IF_FAILED(IsStreamState(state) ? pin->SetInputStreamState(type, state, flags) : E_INVALIDARG);
        return S_OK;
    });
}

HRESULT CCvDMFT::SetOutputStreamState(DWORD stream, IMFMediaType* type, DeviceStreamState state, DWORD) {
    return InitializedCall("CCvDMFT::SetOutputStreamState", [&] {
        // The lock is held for the whole change, including the wait for the frame server, so two
        // changes cannot overlap and ProcessMessage waits meanwhile.
        const ScopedLock lock(m_lock);
        DbgPrint("<DMFT> SetOutputStreamState to %d, stream=%d\n", state, stream);
        RETURN_IF_FAILED(IsStreamState(state) ? ChangeMediaTypeEx(stream, type, state) : E_INVALIDARG);
        return S_OK;
    });
}

// A failure after the checks leaves both pins closed, until the frame server sets a state again.
HRESULT CCvDMFT::ChangeMediaTypeEx(DWORD stream, IMFMediaType* type, DeviceStreamState requested) {
    const TraceScope trace("CCvDMFT::ChangeMediaTypeEx");
    COutPin* output = m_controller->GetOutPin(stream);
    RETURN_IF_NULL(output, E_INVALIDARG);
    // The old type is fetched before anything changes, since it is compared later with the offered
    // one to tell a real change from a repeated request.
    const ComPtr<IMFMediaType> oldType = output->CurrentType();
    TraceType(oldType.Get());
    TraceType(type);

    ComPtr<IMFMediaType> offeredType;
    // The pin hands back a type in offeredType, and that object, not the caller's, is used from
    // here on. A call without a type skips the check and leaves offeredType empty.
    if (type && !output->IsMediaTypeSupported(type, &offeredType)) {
        RETURN_FAILURE(MF_E_INVALIDMEDIATYPE);
    }
    DWORD inputStream = 0;
    RETURN_IF_FAILED(m_controller->GetMappedStreamId(stream, inputStream));
    CInPin& input = *m_controller->GetInPin(inputStream);
    StateChange change{input, *output, requested, offeredType, input.CurrentType()};

    // SetState returns the state that it replaces, which is needed to compare and to restore. Both
    // pins are closed before the queue is flushed, so that no new sample slips in behind the
    // flush.
    const DeviceStreamState oldInputState = input.SetState(DeviceStreamState_Disabled);
    change.oldOutputState = output->SetState(DeviceStreamState_Disabled);
    output->FlushQueuedSamples();
    // For example, Stop to Run gives Run, which differs from the old Stop, so the change goes on.
    // Run to Run matches and is undone below, unless the offered type is another object than the
    // old one.
    const DeviceStreamState inputState = InputStateFor(change.oldOutputState, requested);
    DbgPrint("<DMFT> oldOutPinState=%d, oldInputPinState=%d, reqState=%d, newRequestedInPinState=%d\n",
             change.oldOutputState, oldInputState, requested, inputState);

    // A running stream that is given another type starts anew: its client would misread frames of the old one.
    if (inputState == change.oldOutputState && !(change.Starts() && offeredType != oldType)) {
        DbgPrint("<DMFT> Keep old mediatype on input pin %d \n", inputStream);
        // Nothing needs changing, so both pins get back the states they had before they were
        // closed. The queued samples are gone all the same.
        input.SetState(oldInputState);
        output->SetState(change.oldOutputState);
        return S_OK;
    }
    RETURN_IF_FAILED(ChangeInput(change, inputState));
    return ChangeOutput(change);
}

// Has the frame server set the input's state and type, and waits until it has.
HRESULT CCvDMFT::ChangeInput(StateChange& change, DeviceStreamState state) {
    const DWORD stream = change.input.StreamId();
    // The cover mode thread is stopped before the frame server is told to stop the input, while
    // the camera is still streaming.
    if (change.Stops()) {
        DbgPrint("stop preview  and the stop ECP thread !\n");
        m_controller->StopCoverModeThread();
        m_state.streamStarted = false;
    }
    DbgPrint("<DMFT> Checking new mediatype for input pin %d\n", stream);
    // A restart skips this, because the camera kept running and has its settings already.
    if (change.Starts() && !change.Restarts()) {
        PrepareCameraForStart();
    }

    // Only a start chooses another input type, unless the input has none.
    const ComPtr<IMFMediaType> outputType = change.newType ? change.newType : change.output.CurrentType();
    if (outputType && (change.Starts() || !change.inputType)) {
        const HRESULT found = change.output.FindInputTypeForOutputType(outputType.Get(), change.inputType);
        // S_FALSE is a success code and would pass RETURN_IF_FAILED, so a search that found no
        // input type is turned into a failure here.
        RETURN_IF_FAILED(found == S_FALSE ? MF_E_INVALIDMEDIATYPE : found);
    }
    // The sizes are noted after the search, because it may just have chosen another input type.
    if (change.Starts()) {
        NoteInputTypeChange(change);
    }
    DbgPrint("<DMFT> Changing state on input pin %d to %d \n", stream, state);
    // The preferred type and state must be in place before the event is queued, since the frame
    // server asks the pin for them when it receives it. A stop needs no type and offers null.
    change.input.SetPreferredType(state == DeviceStreamState_Stop ? nullptr : change.inputType.Get());
    change.input.SetPreferredState(state);
    if (change.Starts()) {
        DbgPrint("Convert from format 0x%X to format 0x%X.\n", FormatOf(change.inputType.Get()),
                 FormatOf(outputType.Get()));
    } else if (change.Stops()) {
        PrepareCameraForStop();
    }

    RETURN_IF_FAILED(QueueMediaEvent(METransformInputStreamStateChanged, GUID_NULL, stream));
    // The frame server's call to SetInputStreamState is what this waits for. A failure here
    // returns with both pins still disabled.
    RETURN_IF_FAILED(change.input.WaitForSetInputPinMediaChange());
    m_state.jpegMarker.m_convertFlags = true;
    return S_OK;
}

void CCvDMFT::PrepareCameraForStart() {
    // A missing registry value does not equal 1, so the register is written only if the blur was
    // stored as on.
    if (m_state.blurFirmware && ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kBlurSwitch) == 1u) {
        DbgPrint("<DMFT> restore the blur, apply 3F04 = 0\n");
        cmdXMemWrite(kBlurFirmwareRegister.bank, kBlurFirmwareRegister.address, 0);
    }
    if (m_state.profile.customerClass == KESTRA_JAPAN_CLASS) {
        m_state.isSensorCamera ? RestoreIRPrivacyControl() : LastShutterOnMode();
    }
}

// The stored controls, set again when the camera starts streaming.
void CCvDMFT::RestoreStoredControls() {
    // There are three outcomes: ordinary cameras get the full restore unless the module is marked
    // NoRestore, sensor cameras of the KESTRA_JAPAN_CLASS get just the IR privacy, and the others
    // get nothing.
    if (!m_state.isSensorCamera && !m_state.IsModule(ModuleList::NoRestore)) {
        RestoreControl();
    } else if (m_state.isSensorCamera && m_state.profile.customerClass == KESTRA_JAPAN_CLASS) {
        RestoreIRPrivacyControl();
    }
}

void CCvDMFT::PrepareCameraForStop() {
    // Both flags describe the application that was streaming, so the next one has to show itself
    // anew through its requests.
    m_state.m_bIsMetroAP = false;
    m_state.m_bIsPhotoMode = false;
    if (m_state.blurFirmware) {
        // Only a stored 2 counts as on: then 0 is written to the register, while 0, 1 or no value
        // at all lead to 1.
        const bool faceAuthOn = ReadRegistryDWORD(m_state.keys.own, PropertySaveNames::kFaceDetection) == 2u;
        if (faceAuthOn) {
            DbgPrint("<DMFT> streaming close, apply 3F04 = 0\n");
        }
        cmdXMemWrite(kBlurFirmwareRegister.bank, kBlurFirmwareRegister.address, faceAuthOn ? 0 : 1);
    }
    // The test for support comes first and keeps the vendor call from cameras without the blur.
    // The stored switch is not changed, so RestoreBlur can turn it on again at the next start.
    if (m_state.m_bSupportBgBlur && SUCCEEDED(m_state.camera.vendorDevice->SetBGSeg(0))) {
        DbgPrint("<DMFT> restore the blur state %d \n", 0);
    }
}

void CCvDMFT::NoteInputTypeChange(const StateChange& change) {
    // A type that is missing or has no frame size gives an empty FrameSize instead of a failure.
    // ConvertRegion later reads both sizes, so they must describe the pair of types now in use.
    const FrameSize from = FrameSizeOf(change.inputType.Get()).value_or(FrameSize{});
    const FrameSize to = FrameSizeOf(change.newType.Get()).value_or(FrameSize{});
    m_state.sizes.input = from;
    m_state.sizes.output = to;

    const FrameRate rate = FrameRateOf(change.inputType.Get()).value_or(FrameRate{});
    DbgPrint("<DMFT>  pFromMediaType frame rate % d %d \n", rate.numerator, rate.denominator);
    DbgPrint("<DMFT>  pFromMediaType % d %d \n", from.width, from.height);
    DbgPrint("<DMFT>  pToMediaType % d %d \n", to.width, to.height);
    DbgPrint("<DMFT> Changing mediatype on input pin %d\n", change.input.StreamId());
}

HRESULT CCvDMFT::ChangeOutput(const StateChange& change) {
    COutPin& output = change.output;
    if (!change.newType) {
        // A pin that has no type yet stays disabled, as ChangeMediaTypeEx left it, and the call
        // still succeeds. A pin with a type is opened in the requested state.
        if (output.CurrentType()) {
            output.SetState(change.requested);
        }
        return S_OK;
    }
    DbgPrint("<DMFT> ChangeMediaTypeFromInpin for output pin %d\n", output.StreamId());
    // PassToDriver scales the traced regions by this size, which is that of the type the
    // application receives.
    m_state.sizes.frame = FrameSizeOf(change.newType.Get()).value_or(FrameSize{});
    m_state.streamStarted = true;

    // The camera is running by now. The pin stays closed until the controls are restored, privacy among them. A
    // stream that kept running kept them.
    RETURN_IF_FAILED(output.ChangeMediaTypeFromInpin(change.input, change.inputType.Get(), change.newType.Get(),
                                                     DeviceStreamState_Disabled));
    if (!change.Restarts()) {
        RestoreStoredControls();
    }
    // The flag is set before the pin opens, so that the first sample of the new stream can carry
    // the mark.
    output.SetDiscontinuityFlag(true);
    // Only now can samples reach the client. Opening the pin earlier would let frames through
    // before the stored controls took effect.
    output.SetState(change.requested);
    // MEDeviceStreamCreated is a GUID, so it travels as the extended type of an MEUnknown event,
    // with the output stream's id beside it.
    return QueueMediaEvent(MEUnknown, MEDeviceStreamCreated, output.StreamId());
}

}  // namespace cvdmft
