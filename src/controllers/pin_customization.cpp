/*
 * Fills an output pin with video processors and a property list with the controls that steer them,
 * going by the customer class, the sub-feature bits, the module lists and the device
 * configuration. InitCustomize runs it in three steps: processors that do not depend on the class,
 * the extended controls, then the processors of the class. The pin owns the processors, while the
 * legacy properties get only their addresses. Some steps also change the shared TransformState,
 * such as its sub-feature bits and power-line default, and later steps read it, so their order
 * matters.
 */
#include "controllers/pin_customization.h"

#include <optional>

#include "controllers/extended_registration.h"
#include "processors/custom_properties.h"
#include "processors/vp_auto_flicker.h"
#include "processors/vp_blur.h"
#include "processors/vp_denoise.h"
#include "processors/vp_face_roi.h"
#include "processors/vp_face_tracking.h"
#include "processors/vp_flip_mirror.h"
#include "processors/vp_privacy.h"
#include "processors/vp_ptz.h"
#include "processors/vp_rotate.h"

namespace cvdmft {
namespace {

// Pan and tilt share one range, while zoom has its own.
struct PtzRanges {
    PropertyRange panTilt;
    PropertyRange zoom;
};

// Minimum, maximum, default, step.
constexpr PtzRanges kWidePtz{{-16, 16, 0, 1}, {100, 400, 100, 10}};
constexpr PtzRanges kNarrowPtz{{-1, 1, 0, 1}, {0, 10, 0, 1}};
constexpr PropertyRange kRollRange{0, 3, 0, 1};
constexpr PropertyRange kSwitchRange{0, 1, 0, 1};
constexpr PropertyRange kDenoiseRange{0, 2, 0, 1};
constexpr PropertyRange kMirrorFlipRange{0, 3, 0, 1};
constexpr PropertyRange kCustomRotationRange{1, 4, 1, 1};
constexpr PropertyRange kColorEnableRange{0, 1, 1, 1};
constexpr PropertyRange kAutoDeflickerRange{0, 3, 0, 1};
// The blur properties bring their own get and set routines, so this range is left empty.
constexpr PropertyRange kBlurRange{0, 0, 0, 0};

// The ids in the custom set that processors without a property of their own are made with.
constexpr ULONG kFaceTrackingId = 8;
constexpr ULONG kBlurId = 22;
constexpr ULONG kFaceRoiId = 23;

// The modules of the `always_rotated` list are mounted turned by 270 degrees.
constexpr int kMountedQuarterTurns = 3;

constexpr uint16_t kBlurFirmwareRevision = 0x7618;
constexpr uint16_t kNoDeflickerFirmwareRevision = 0x7101;

const GUID& kCameraControl = PROPSETID_VIDCAP_CAMERACONTROL;
const GUID& kProcAmp = PROPSETID_VIDCAP_VIDEOPROCAMP;

// Lives for one InitCustomize call and owns none of what it fills. m_state refers to the state
// behind host.controls, so a change made here is seen by whatever else uses that state.
class ChainBuilder {
public:
    ChainBuilder(COutPin& pin, PropertyList& properties, ControllerHost host)
        : m_pin(pin), m_properties(properties), m_host(host), m_state(host.controls.State()) {}

    void AddCommonProcessors();
    void AddClassProcessors();

private:
    void JvDravion();
    void KestraJapan();
    void KestraJapanModuleRules();
    void KestraShanghai();
    void General();

    void AddBlur();
    void AddCustomOrientation(VP_FlipMirror& flipMirror);
    void AddGeometryAndPrivacy();
    void AddPtz(const PtzRanges& ranges);
    void AddRotate();
    void AddPrivacy();
    void AddDenoise(TnrParamSetRoutine parameterSet);
    void AddKestraDenoise();
    void AddAutoFlicker();
    void AddPowerLine(int64_t defaultValue);
    void AddKestraPowerLine();
    void AddHueSaturation();

    std::optional<PropertyRange> DeviceRange(ULONG procAmpId) const;
    int64_t ReadDevicePowerLine();
    bool Has(uint32_t anyOf) const { return m_state.profile.Has(anyOf); }

    // Takes the reference before ownership moves to the pin, so that the caller can still hand the
    // processor's address to properties. The reference is good only as long as the pin keeps the
    // processor.
    template <typename Processor, typename... Args>
    Processor& Append(Args&&... args) {
        auto owned = std::make_unique<Processor>(std::forward<Args>(args)...);
        Processor& processor = *owned;
        m_pin.AddVideoProcessor(std::move(owned));
        return processor;
    }

    COutPin& m_pin;
    PropertyList& m_properties;
    ControllerHost m_host;
    TransformState& m_state;
};

void ChainBuilder::AddCommonProcessors() {
    // One processor stands behind both video-control ids. The reference is kept because
    // AddCustomOrientation may attach the custom flip and mirror controls to the same processor.
    auto& flipMirror = Append<VP_FlipMirror>(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_FLIP);
    for (const ULONG id : {KSPROPERTY_VIDEOCONTROL_MODE, KSPROPERTY_VIDEOCONTROL_CAPS}) {
        m_properties.GetLegacyProperty(PROPSETID_VIDCAP_VIDEOCONTROL, id, kMirrorFlipRange, &flipMirror);
    }
    m_host.controls.HasROIControl();
    Append<VP_FaceROI>(PROPSETID_CUSTOM_CONTROL, kFaceRoiId, m_host.streams);
    // Face tracking brings the ROI properties with it, without asking for an extension unit.
    // RegisterExtendedControls makes its own, separate decision about them later.
    if (m_state.m_bEnableFaceTracking) {
        Append<VP_FaceTracking>(PROPSETID_CUSTOM_CONTROL, kFaceTrackingId, m_host.streams);
        RegisterRoiControls(m_properties);
    }
    if (m_state.m_bSupportBgBlur) {
        AddBlur();
    }
    if (m_state.m_deviceConfig.IvraProper) {
        AddCustomOrientation(flipMirror);
    }
}

void ChainBuilder::AddClassProcessors() {
    switch (m_state.profile.customerClass) {
    case JV_DRAVION_CLASS:
        JvDravion();
        break;
    case KESTRA_JAPAN_CLASS:
        KestraJapan();
        break;
    case KESTRA_JAPAN_AIO_CLASS:
    case KESTRA_JAPAN_AIO_CLASS_2:
        AddPrivacy();
        break;
    case KESTRA_SHANGHAI_CLASS:
        KestraShanghai();
        break;
    case TAKA_CLASS:
        AddPtz(kWidePtz);
        AddRotate();
        break;
    case BRANT_CLASS:
        AddDenoise(InitParamSetA);
        break;
    case PERIOT_CLASS:
        AddGeometryAndPrivacy();
        break;
    // A class without a case of its own is set up from the module lists and sub-feature bits
    // alone.
    default:
        General();
        break;
    }
}

void ChainBuilder::JvDravion() {
    AddPtz(kWidePtz);
    AddRotate();
    if (m_state.m_deviceConfig.TNREnable) {
        // If both bits are set, SUB_TNRSetB wins over SUB_TNRSetC; with neither, set D is used.
        AddDenoise(Has(SUB_TNRSetB) ? InitParamSetB : Has(SUB_TNRSetC) ? InitParamSetC : InitParamSetD);
    }
    // The camera's own default becomes that of the property, where the Kestra classes use a fixed
    // one.
    AddPowerLine(ReadDevicePowerLine());
}

void ChainBuilder::KestraJapan() {
    // Has to come first: it can clear SUB_AutoFlicker, which is tested further down.
    KestraJapanModuleRules();
    AddGeometryAndPrivacy();
    if (!Has(SUB_NarrowControls)) {
        m_properties.GetLegacyProperty(kProcAmp, KSPROPERTY_VIDEOPROCAMP_COLORENABLE, kColorEnableRange);
        // Called only to record the camera's frequency in m_state.powerLine. The returned value is
        // dropped, since AddKestraPowerLine has a fixed default.
        if (Has(SUB_VGA)) {
            ReadDevicePowerLine();
        }
        AddKestraPowerLine();
    }
    if (Has(SUB_AutoFlicker)) {
        DbgPrint("<DMFT> Support SW auto deflicker\n");
        AddAutoFlicker();
    }
    AddHueSaturation();
    AddKestraDenoise();
}

void ChainBuilder::KestraJapanModuleRules() {
    // The revision read below comes from the shared state, so the firmware query goes ahead of it.
    m_host.controls.GetFWInfo_VendorCmd();
    const UsbId id = m_state.usbId;
    const uint16_t revision = m_state.camera.firmware.revision;
    if (revision == kBlurFirmwareRevision && m_state.IsModule(ModuleList::BlurFirmware)) {
        DbgPrint("<DMFT> Module %04X:%04X needs the blur work-around\n", id.vendor, id.product);
        m_state.blurFirmware = true;
    }
    if (revision == kNoDeflickerFirmwareRevision && m_state.IsModule(ModuleList::NoSoftwareDeflicker)) {
        DbgPrint("<DMFT> Module %04X:%04X with firmware %04X gets no SW auto deflicker\n", id.vendor, id.product,
                 revision);
        // Clears the bit in the shared profile and not in a copy, so later tests of the profile
        // see it gone, including the comparison of the whole set in AddKestraDenoise.
        m_state.profile.subFeatures &= ~SUB_AutoFlicker;
    }
}

void ChainBuilder::KestraShanghai() {
    AddKestraDenoise();
    AddPrivacy();
    AddKestraPowerLine();
    AddHueSaturation();
}

void ChainBuilder::General() {
    // The tests in this method are independent of each other, so a module on several lists
    // collects the processors of each.
    if (m_state.IsModule(ModuleList::PtzAndRoll)) {
        AddPtz(kWidePtz);
        AddRotate();
    }
    if (m_state.IsModule(ModuleList::AlwaysRotated)) {
        // The turn goes to the chain's first rotation, which a roll control of the module may already steer.
        Append<VP_Rotate>(kCameraControl, KSPROPERTY_CAMERACONTROL_ROLL);
        // The line above makes sure that there is a rotation to find, which is why the result is
        // used without a test. Three quarter turns make the 270 degrees.
        m_pin.Chain().Find<VP_Rotate>()->FixRotation(kMountedQuarterTurns);
    }
    // For a module on the AlwaysRotated and Roll lists but not on PtzAndRoll, the fixed turn and
    // the roll control end up in two separate processors.
    if (m_state.IsModule(ModuleList::Roll)) {
        AddRotate();
    }
    if (m_state.IsModule(ModuleList::Ptz)) {
        AddPtz(kWidePtz);
    }
    if (Has(SUB_AutoFlicker)) {
        AddAutoFlicker();
    }
    if (Has(SUB_Resize)) {
        AddPrivacy();
    }
}

void ChainBuilder::AddBlur() {
    DbgPrintAs("RGBController::InitCustomize", "Add Video Processor Blur\n");
    Append<VP_Blur>(PROPSETID_CUSTOM_CONTROL, kBlurId, m_host.streams);
    // The blur properties get no processor pointer. Their requests are meant for the routines
    // passed along instead, one pair for the switch and one for the mode.
    m_properties.GetLegacyProperty(PROPSETID_BLUR_CONTROL, KSPROPERTY_BLUR_SWITCH, kBlurRange, nullptr,
                                   {CLegacyProperty::GetBlurControl, CLegacyProperty::SetBlurControl});
    m_properties.GetLegacyProperty(PROPSETID_BLUR_CONTROL, KSPROPERTY_BLUR_MODE, kBlurRange, nullptr,
                                   {CLegacyProperty::GetBlurMode, CLegacyProperty::SetBlurMode});
}

void ChainBuilder::AddCustomOrientation(VP_FlipMirror& flipMirror) {
    // Rotation gets a VP_PTZ of its own here, while flip and mirror reuse the processor from
    // AddCommonProcessors, each as a switch between 0 and 1.
    auto& ptz = Append<VP_PTZ>(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_ROTATION);
    m_properties.GetLegacyProperty(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_ROTATION, kCustomRotationRange,
                                   &ptz);
    m_properties.GetLegacyProperty(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_FLIP, kSwitchRange, &flipMirror);
    m_properties.GetLegacyProperty(PROPSETID_CUSTOM_CONTROL, KSPROPERTY_CUSTOM_PROP_MIRROR, kSwitchRange, &flipMirror);
}

void ChainBuilder::AddGeometryAndPrivacy() {
    // With narrow controls the pin gets PTZ alone, pan and tilt from -1 to 1 and zoom from 0 to
    // 10, and neither privacy nor rotation.
    if (Has(SUB_NarrowControls)) {
        AddPtz(kNarrowPtz);
    } else {
        AddPtz(kWidePtz);
        AddPrivacy();
        AddRotate();
    }
}

void ChainBuilder::AddPtz(const PtzRanges& ranges) {
    // The processor is made with the pan id but serves pan, tilt and zoom: all three properties
    // point to it.
    auto& ptz = Append<VP_PTZ>(kCameraControl, KSPROPERTY_CAMERACONTROL_PAN);
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_PAN, ranges.panTilt, &ptz);
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_TILT, ranges.panTilt, &ptz);
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_ZOOM, ranges.zoom, &ptz);
}

void ChainBuilder::AddRotate() {
    auto& rotate = Append<VP_Rotate>(kCameraControl, KSPROPERTY_CAMERACONTROL_ROLL);
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_ROLL, kRollRange, &rotate);
}

void ChainBuilder::AddPrivacy() {
    auto& privacy = Append<VP_Privacy>(kCameraControl, KSPROPERTY_CAMERACONTROL_PRIVACY, m_host.streams);
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_PRIVACY, kSwitchRange, &privacy);
}

void ChainBuilder::AddDenoise(TnrParamSetRoutine parameterSet) {
    auto& denoise = Append<VP_Denoise>(kCameraControl, KSPROPERTY_CAMERACONTROL_DENOISE);
    const auto shared = std::make_shared<SharedDenoiseParams>();
    // The routine fills in the record first and the fields of this device are set afterwards; the
    // other way round, the routine could overwrite them.
    TNRTotalParams& record = *parameterSet(&shared->record);
    record.subFeatureBits = m_state.profile.subFeatures;
    record.GetDenoiseParam = parameterSet;
    record.init.TNRMode = m_state.m_deviceConfig.denoiseMode;
    // Passing the shared pointer lets the property keep the record alive after this method
    // returns.
    m_properties.GetLegacyProperty(kCameraControl, KSPROPERTY_CAMERACONTROL_DENOISE, kDenoiseRange, &denoise, {},
                                   shared);
}

void ChainBuilder::AddKestraDenoise() {
    if (m_state.m_deviceConfig.TNREnable) {
        // Compares the whole set and not a single bit: set F needs SUB_TNR40 and nothing else, and
        // one more bit leads to set E. For KestraJapan the comparison comes after SUB_AutoFlicker
        // may have been cleared.
        AddDenoise(m_state.profile.subFeatures == SUB_TNR40 ? InitParamSetF : InitParamSetE);
    }
}

void ChainBuilder::AddAutoFlicker() {
    // Puts a processor behind the power-line id, whereas AddPowerLine attaches pass-through
    // routines to the same id and no processor.
    auto& deflicker = Append<VP_AutoFlicker>(kProcAmp, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, m_host.streams);
    m_properties.GetLegacyProperty(kProcAmp, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, kAutoDeflickerRange,
                                   &deflicker);
}

void ChainBuilder::AddPowerLine(int64_t defaultValue) {
    // With SUB_VGA only the two frequencies can be chosen; otherwise the range runs from disabled
    // to automatic.
    const PropertyRange range = Has(SUB_VGA)
                                    ? PropertyRange{PowerLineState::k50Hz, PowerLineState::k60Hz, defaultValue, 1}
                                    : PropertyRange{PowerLineState::kDisabled, PowerLineState::kAuto, defaultValue, 1};
    m_properties.GetLegacyProperty(
        kProcAmp, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY, range, nullptr,
        {CLegacyProperty::GetPowerLinePassThrough, CLegacyProperty::SetPowerLinePassThrough});
}

void ChainBuilder::AddKestraPowerLine() {
    // Automatic is not in the SUB_VGA range, so 50 Hz is the default there.
    AddPowerLine(Has(SUB_VGA) ? PowerLineState::k50Hz : PowerLineState::kAuto);
}

void ChainBuilder::AddHueSaturation() {
    static constexpr std::pair<ULONG, LONG> kDefaults[] = {
        {KSPROPERTY_VIDEOPROCAMP_HUE, kDefaultHue},
        {KSPROPERTY_VIDEOPROCAMP_SATURATION, kDefaultSaturation},
    };
    if (!m_state.defaultHueSaturation) {
        return;
    }
    for (const auto& [id, defaultValue] : kDefaults) {
        // The limits and step stay those of the camera and only the default is replaced. A control
        // whose range cannot be read gets no property.
        if (auto range = DeviceRange(id)) {
            range->defaultValue = defaultValue;
            m_properties.GetLegacyProperty(kProcAmp, id, *range);
        }
    }
}

std::optional<PropertyRange> ChainBuilder::DeviceRange(ULONG procAmpId) const {
    LONG minimum = 0;
    LONG maximum = 0;
    LONG step = 0;
    LONG defaultValue = 0;
    LONG flags = 0;
    IAMVideoProcAmp* procAmp = m_state.camera.videoProcAmp.Get();
    // A missing interface and a failed query look the same to the callers: there is no range.
    if (!procAmp ||
        FAILED(procAmp->GetRange(static_cast<LONG>(procAmpId), &minimum, &maximum, &step, &defaultValue, &flags))) {
        return std::nullopt;
    }
    // GetRange gives the step before the default, but PropertyRange takes the default first, so
    // the two change places here.
    return PropertyRange{minimum, maximum, defaultValue, step};
}

// Gives the camera's own default, and keeps it as the transform's if it is a frequency.
int64_t ChainBuilder::ReadDevicePowerLine() {
    const auto range = DeviceRange(KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY);
    const int64_t value = range ? range->defaultValue : PowerLineState::k60Hz;
    // The recorded and the returned value can differ: a camera default of automatic is returned as
    // it is, while the state gets 50 Hz. If no range can be read, both are 60 Hz.
    m_state.powerLine.defaultValue =
        static_cast<uint32_t>(PowerLineState::IsFrequency(value) ? value : PowerLineState::k50Hz);
    return value;
}

}  // namespace

// The builder can go at the end of the call, because by then the pin owns the processors and the
// property list has its entries.
void InitCustomize(COutPin& pin, PropertyList& properties, ControllerHost host) {
    const TraceScope trace("RGBController::InitCustomize");
    ChainBuilder builder(pin, properties, host);
    builder.AddCommonProcessors();
    RegisterExtendedControls(properties, host.controls.State());
    builder.AddClassProcessors();
}

}  // namespace cvdmft
