// The IR controller's life and pins.
#include "controllers/ir_controller.h"

#include "device/usb_path.h"
#include "pins/ir_out_pin.h"
#include "platform/guids.h"

namespace cvdmft {
namespace {

constexpr uint16_t kStopPreviewFirmwareRevision = 0x7218;
// OutputTypeFor leaves YUY2 of this size to the base class when IsLumavect is set.
constexpr FrameSize kEyeTrackingSize{640, 480};
// Some modules append rows that are not picture.
constexpr FrameSize kPaddedSquareSize{340, 374};
constexpr FrameSize kSquareSize{340, 340};

}  // namespace

// The camera object has to exist before TraceChipAbilities, which uses it untested. The stored
// mode is read last and replaces the DISABLED that the member starts with; if none can be read,
// DISABLED stays.
IRController::IRController(IMFTransform* source, ControllerHost host) : BaseController(source, host) {
    const TraceScope trace("IRController::IRController");
    m_camera = std::make_unique<CCvdIRCam>(m_state.camera.sourceControl.Get(), m_state.camera.vendorCommandLock);
    TraceChipAbilities();
    FindLedControl();

    if (const auto stored = ReadRegistryQWord(m_keys.own, PropertySaveNames::kFaceAuthMode)) {
        m_faceAuthMode = *stored;
    } else {
        DbgPrint("read FaceAuth mode failed \n");
    }
    DbgPrint("<DMFT> get face auth mode value is %d \n", static_cast<int>(m_faceAuthMode));
}

// Leaves DISABLED behind: KeepFaceAuthMode hands it to StoreFaceAuthMode as well as setting the
// member, so a mode chosen during this controller's life does not stay in force.
IRController::~IRController() {
    const TraceScope trace("IRController::~IRController");
    m_camera.reset();
    KeepFaceAuthMode(KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_DISABLED);
    DbgPrint("<DMFT> set face auth mode value is %d \n", static_cast<int>(m_faceAuthMode));
}

// The commands are sent whether or not anybody reads the trace: asking for IR support also switches IR off.
void IRController::TraceChipAbilities() const {
    uint16_t version = 0;
    m_camera->GetHwVer(version);
    DbgPrint("<DMFT> HwVer=0x%02X\n", version);
    const bool isMakers = m_camera->IsCvdDev(m_state.deviceData.ManufacturerText());
    DbgPrint("<DMFT> IsCvdDev=%d\n", isMakers);
    const bool supportsIr = m_camera->IsSupportIR();
    DbgPrint("<DMFT> IsSupportIR=%d\n", supportsIr);
    DbgPrint("<DMFT> IsSupportIRInfo=%d\n", m_camera->HasThirdXU());
    uint32_t uvTagMode = 0;
    m_camera->IsSupportUVTag(uvTagMode);
    DbgPrint("<DMFT> IsSupportUVTag=%d\n", uvTagMode);
    if (IrResolution resolution; SUCCEEDED(m_camera->GetIRResolution(resolution))) {
        DbgPrint("<DMFT> GetIRResolution %dx%d format %d\n", resolution.width, resolution.height, resolution.format);
    }
}

// Opens the extension unit that the LED requests use later, and sets IsLumavect in one of two
// ways: the unit reports a length for the LED control, or the USB id in the source's hardware URL
// is on the EyeTracking list. Both are weighed only after that URL has been read.
void IRController::FindLedControl() {
    std::optional<ULONG> length;
    if (SUCCEEDED(OpenExtUnit())) {
        DbgPrint("<DMFT> Get CrvExtUnit success, hr=0x%08X\n", S_OK);
        length = m_extUnit->GetControlLength(CRV_EXT_LUMAVECT_IR_LED_CTL);
        DbgPrint("<DMFT> Check CrvExtUnit Lumavect LED control, hr=0x%08X, ulCtrlSize=%d\n", length ? S_OK : S_FALSE,
                 length.value_or(0));
    }

    ComPtr<IMFAttributes> attributes;
    std::wstring path;
    if (FAILED(m_source->GetAttributes(attributes.Put())) || !attributes ||
        FAILED(ReadString(*attributes, MFT_ENUM_HARDWARE_URL_Attribute, path))) {
        return;
    }
    const std::optional<UsbId> id = ParseVidPid(path);
    IsLumavect = length || (id && m_state.deviceData.Lists(ModuleList::EyeTracking, *id));
    if (IsLumavect) {
        DbgPrint("<DMFT> IsLumavect = TRUE\n");
    }
}

HRESULT IRController::InitPins(StreamCounts& counts) {
    const TraceScope trace("IRController::InitPins");
    // The revision compared below comes from m_camera, so its firmware query has to go first.
    m_camera->GetFWInfo_VendorCmd();
    m_host.controls.GetFWInfo_VendorCmd();
    if (m_camera->Firmware().revision == kStopPreviewFirmwareRevision && m_state.IsModule(ModuleList::IrStopPreview)) {
        DbgPrint("<DMFT> Module %04X:%04X needs the stop-preview work-around\n", m_state.usbId.vendor,
                 m_state.usbId.product);
        // This only arms the work-around. SetLed begins it, when the face-authentication mode is
        // DISABLED.
        m_camera->ArmStopPreviewWorkaround();
    }
    return CreatePins(counts);
}

HRESULT IRController::CreateOutPins() {
    // Only the first input pin can get an output, and only if it is stream 0. Otherwise the call
    // succeeds without making a pin.
    if (m_inPins.empty() || m_inPins.front()->StreamId() != 0) {
        return S_OK;
    }
    CInPin& input = *m_inPins.front();
    // The pin gets the camera as a raw pointer; ownership stays with the controller.
    const auto output = MakeCom<CIROutPin>(0, m_host.streams, &input, m_camera.get());
    RETURN_IF_FAILED(AdoptOutPin(input, output));
    RETURN_IF_FAILED(output->SetUINT32(MF_DEVICESTREAM_STREAM_ID, 0));
    RETURN_IF_FAILED(output->SetUINT32(MF_DEVICESTREAM_ATTRIBUTE_FRAMESOURCE_TYPES, MFFrameSourceTypes_Infrared));
    RETURN_IF_FAILED(BridgePins(input, *output));
    DbgPrint("<DMFT> bridge done\n");
    return S_OK;
}

// The camera sends its IR picture as the luma of YUY2.
HRESULT IRController::OutputTypeFor(const ComPtr<IMFMediaType>& inputType, ComPtr<IMFMediaType>& outputType) const {
    const std::optional<FrameSize> size = FrameSizeOf(inputType.Get());
    if (SubtypeOf(inputType.Get()) != MFVideoFormat_YUY2 || (IsLumavect && size == kEyeTrackingSize)) {
        return BaseController::OutputTypeFor(inputType, outputType);
    }
    RETURN_IF_FAILED(CopyWithSubtype(inputType.Get(), MFVideoFormat_L8, outputType));
    // YUY2 takes two bytes a pixel and L8 one, so the size halves: 640x480 goes from 614400 to
    // 307200 bytes. An input type without a sample size gives 0.
    UINT32 sampleSize = MFGetAttributeUINT32(inputType.Get(), MF_MT_SAMPLE_SIZE, 0) / 2;
    // For these modules the output type leaves out the added rows: 340x374 would take 127160 bytes
    // in L8, but 340x340 with 115600 bytes is announced. The frame size and the sample size have
    // to change together.
    if (size == kPaddedSquareSize && m_state.IsModule(ModuleList::IrSquareFrame)) {
        RETURN_IF_FAILED(MFSetAttributeSize(outputType.Get(), MF_MT_FRAME_SIZE, kSquareSize.width, kSquareSize.height));
        sampleSize = static_cast<UINT32>(kSquareSize.Pixels());
    }
    return outputType->SetUINT32(MF_MT_SAMPLE_SIZE, sampleSize);
}

void IRController::StopCoverModeThread() {
    const TraceScope trace("IRController::StopCoverModeThread");
    for (const ComPtr<COutPin>& pin : m_outPins) {
        pin->StopFrameStopDetectThread();
    }
}

}  // namespace cvdmft
