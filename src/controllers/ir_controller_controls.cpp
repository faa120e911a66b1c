// The two controls that the IR controller answers: the face-authentication mode and the eye tracker's LED.
#include <algorithm>
#include <array>
#include <cstddef>

#include "controllers/ir_controller.h"
#include "controls/extended_payloads.h"
#include "controls/legacy_payloads.h"
#include "platform/guids.h"

namespace cvdmft {
namespace {

// The LED's range and its default, as two lists of members.
struct LedDefaults {
    // The order of the fields is the layout of the reply: each header comes directly before the
    // members it describes. GetLedDefaults places this right after the KSPROPERTY_DESCRIPTION.
    KSPROPERTY_MEMBERSHEADER rangeHeader;
    KSPROPERTY_STEPPING_LONG range;
    KSPROPERTY_MEMBERSHEADER defaultHeader;
    LONG defaultValue;
};

constexpr ULONG kPayloadSize = sizeof(ValuePayload);
constexpr ULONG kDefaultsReplySize = 108;
constexpr ULONG kGetAndSet = KSPROPERTY_TYPE_GET | KSPROPERTY_TYPE_SET;
// Room for the caller's data in the driver probe; a longer payload is offered only as far as this.
constexpr size_t kFaceAuthProbeBytes = 128;
// Both the flags of a SET and the maximum that the camera reports are cut down to these bits.
constexpr uint64_t kLedModeMask =
    KSCAMERA_EXTENDEDPROP_VIDEOTORCH_ON | KSCAMERA_EXTENDEDPROP_VIDEOTORCH_ON_ADJUSTABLEPOWER;

// Succeeds if the GET or SET has a whole payload.
HRESULT CheckPayload(const char* control, const KsRequest& request) {
    const char* operation = request.IsSet() ? "set" : "get";
    // A payload that is too short goes to NeedsBytes, whose failure ends the call here. A length
    // of zero is traced as a query for the size.
    if (request.dataLength < kPayloadSize) {
        const char* lack = request.dataLength == 0 ? "query length"
                           : request.IsSet()       ? "not engouth data"
                                                   : "not engouth buffer";
        DbgPrint("<DMFT> %s %s, %s\n", control, operation, lack);
        RETURN_IF_FAILED(request.NeedsBytes(kPayloadSize));
    }
    // The callers dereference the payload untested once this function succeeds, so a null pointer
    // that comes with a sufficient length has to be refused here.
    if (!request.data) {
        if (!request.IsSet()) {
            DbgPrint("<DMFT> else returning hr=0x%08X\n", S_OK);
        }
        return E_INVALIDARG;
    }
    DbgPrint("<DMFT> %s %s, processing\n", control, operation);
    *request.bytesReturned = kPayloadSize;
    if (!request.IsSet()) {
        DbgPrint("<DMFT> ulOutputBufferLength=%d\n", request.dataLength);
        DbgPrint("<DMFT> sizeof(KSCAMERA_EXTENDEDPROP_HEADER)=%d\n", int{sizeof(KSCAMERA_EXTENDEDPROP_HEADER)});
        DbgPrint("<DMFT> sizeof(PKSCAMERA_EXTENDEDPROP_VALUE)=%d\n", int{sizeof(KSCAMERA_EXTENDEDPROP_VALUE)});
    }
    return S_OK;
}

// Needs a request that has passed CheckPayload, as the payload pointer is used without a test. The
// pin id is written after Answer has filled in the header.
void AnswerValue(const KsRequest& request, ULONG pinId, uint64_t flags, uint64_t capability, uint64_t value) {
    ValuePayload& payload = *request.Payload<ValuePayload>();
    Answer(payload.header, kPayloadSize, flags, capability);
    payload.header.PinId = pinId;
    payload.value.Value.ull = value;
}

HRESULT GetLedSupport(const KsRequest& request) {
    // The length picks the form of the answer: exactly four bytes get the access flags alone, and
    // room for a KSPROPERTY_DESCRIPTION gets the description. Any other request is told the size
    // of the description.
    if (auto* access = request.Payload<ULONG>(); access && request.dataLength == sizeof(ULONG)) {
        *access = kGetAndSet;
        *request.bytesReturned = sizeof(ULONG);
        return S_OK;
    }
    *request.bytesReturned = sizeof(KSPROPERTY_DESCRIPTION);
    if (auto* description = request.Payload<KSPROPERTY_DESCRIPTION>()) {
        *description = PropertyDescription(kGetAndSet, VT_UI2, sizeof(KSPROPERTY_DESCRIPTION), 0);
        return S_OK;
    }
    DbgPrint("<DMFT> LumavectLED basicsupport, query length, ulOutputBufferLength=%d, expected_length=%d\n",
             request.dataLength, *request.bytesReturned);
    return request.NeedsBytes(sizeof(KSPROPERTY_DESCRIPTION));
}

}  // namespace

HRESULT IRController::KsProperty(const KsRequest& request) {
    const TraceScope trace("IRController::KsProperty");
    if (request.Is(KSPROPERTYSETID_ExtendedCameraControl, KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE)) {
        return RouteFaceAuthMode(request);
    }
    // The torch control stands for the LED here, if the extension unit has the LED control.
    // SetLed, GetLed and GetLedDefaults use m_extUnit without a test of their own and rely on this
    // one.
    if (request.Is(KSPROPERTYSETID_ExtendedCameraControl, KSPROPERTY_CAMERACONTROL_EXTENDED_TORCHMODE) &&
        HasControl(m_extUnit.get(), CRV_EXT_LUMAVECT_IR_LED_CTL)) {
        return LumavectLEDControlHandler(request);
    }
    return DMFT_E_NOT_HANDLED;
}

HRESULT IRController::RouteFaceAuthMode(const KsRequest& request) {
    const bool driverSupportsIt = DriverSupportsFaceAuthMode(request);
    const bool neverPassed = m_state.IsModule(ModuleList::FaceAuthNoPassThrough);
    if (neverPassed) {
        DbgPrint("<DMFT> FaceAuth mode bNopassThrough is TRUE\n");
    }
    // A GET is answered here from the kept mode even if the driver supports the control. Only
    // other requests go on to the driver, and only if it reported support and the module is not on
    // the FaceAuthNoPassThrough list.
    if (!driverSupportsIt || request.IsGet() || neverPassed) {
        DbgPrint("<DMFT>FaceAuth mode  bNopassThrough is TRUE 2\n");
        return FaceAuthModeHandler(request);
    }
    DbgPrint("<DMFT> Driver support KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE, we just passthrough\n");
    // The driver may take a shorter payload than ours; all that is kept is its flags.
    constexpr size_t kThroughFlags = offsetof(KSCAMERA_EXTENDEDPROP_HEADER, Capability);
    // The first 24 bytes are enough: four ULONGs and the 64-bit Flags. A SET that is passed on is
    // kept as well, because a later GET is answered from m_faceAuthMode and not by the driver.
    if (const auto* header = request.Payload<const KSCAMERA_EXTENDEDPROP_HEADER>(kThroughFlags);
        header && request.IsSet()) {
        KeepFaceAuthMode(header->Flags);
    }
    return DMFT_E_NOT_HANDLED;
}

// On a copy of the data, which the driver's answer would overwrite.
bool IRController::DriverSupportsFaceAuthMode(const KsRequest& request) const {
    // Takes the set and id from the request but asks for basic support, whatever the request
    // itself wanted.
    OwnRequest<std::array<uint8_t, kFaceAuthProbeBytes>> probe(request.property->Set, request.property->Id,
                                                               KSPROPERTY_TYPE_BASICSUPPORT);
    KsRequest view = probe.View();
    // Cutting the length before the copy keeps it within both buffers: 48 bytes from the caller
    // are sent as 48, and 200 bytes as 128.
    view.dataLength = std::min(view.dataLength, static_cast<ULONG>(request.Bytes().size()));
    std::ranges::copy(request.Bytes().first(view.dataLength), probe.payload.begin());
    const HRESULT hr = view.SendTo(*m_state.camera.sourceControl);
    DbgPrint("<DMFT> Query basic support of KSPROPERTY_CAMERACONTROL_EXTENDED_FACEAUTH_MODE, hr=0x%08X\n", hr);
    return SUCCEEDED(hr);
}

HRESULT IRController::FaceAuthModeHandler(const KsRequest& request) {
    const TraceScope trace("IRController::FaceAuthModeHandler");
    // Requests that are neither GET nor SET, basic support among them, succeed without anything
    // being written.
    if (!request.Has(kGetAndSet)) {
        return S_OK;
    }
    if (const HRESULT hr = CheckPayload("FaceAuthMode", request); FAILED(hr)) {
        return hr;
    }
    constexpr uint64_t kAlternating = KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_ALTERNATIVE_FRAME_ILLUMINATION;
    // A SET takes the caller's flags without masking them. A GET loads the atomic once, so that
    // the answer and the trace below show the same mode.
    const uint64_t mode = request.IsSet() ? request.Payload<ValuePayload>()->header.Flags : m_faceAuthMode.load();
    if (request.IsSet()) {
        if ((mode & kAlternating) != 0) {
            DbgPrint("<DMFT> FaceAuthMode set to ON\n");
        }
        DbgPrint("<DMFT> set FaceAuthMode value is %d .\n", static_cast<int>(mode));
        KeepFaceAuthMode(mode);
    } else {
        AnswerValue(request, 1, mode, KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_DISABLED | kAlternating, 0);
        DbgPrint("<DMFT> get FaceAuthMode value is %d .\n", static_cast<int>(mode));
        DbgPrint("<DMFT> returning hr=0x%08X\n", S_OK);
    }
    return S_OK;
}

// Unlike SetMode, which changes the member alone, this also hands the mode to StoreFaceAuthMode.
void IRController::KeepFaceAuthMode(uint64_t mode) {
    m_faceAuthMode = mode;
    StoreFaceAuthMode(m_keys, mode);
}

HRESULT IRController::LumavectLEDControlHandler(const KsRequest& request) {
    const TraceScope trace("IRController::LumavectLEDControlHandler");
    // GET and SET share one payload check, which has to succeed before SetLed or GetLed touches
    // the data. Requests of a type that none of the tests matches succeed without an answer.
    if (request.Has(kGetAndSet)) {
        const HRESULT hr = CheckPayload("LumavectLED", request);
        return FAILED(hr) ? hr : request.IsSet() ? SetLed(request) : GetLed(request);
    }
    if (request.Has(KSPROPERTY_TYPE_BASICSUPPORT)) {
        return GetLedSupport(request);
    }
    return request.Has(KSPROPERTY_TYPE_DEFAULTVALUES) ? GetLedDefaults(request) : S_OK;
}

HRESULT IRController::SetLed(const KsRequest& request) {
    const ValuePayload& payload = *request.Payload<ValuePayload>();
    // Flags outside the mask are dropped, and of the value only the low byte is kept: 300 becomes
    // 44.
    const LedState led{static_cast<uint8_t>(payload.header.Flags & kLedModeMask),
                       static_cast<uint8_t>(payload.value.Value.ull)};
    // The mode goes into the low byte and the value into the high one: mode 1 with value 50 is
    // sent as 1 + 50 * 256 = 12801.
    const HRESULT hr = m_extUnit->SetControlValue(CRV_EXT_LUMAVECT_IR_LED_CTL, led.mode + led.value * 256u);
    // GetLed answers from m_led, so it changes only when the camera has taken the new setting.
    if (SUCCEEDED(hr)) {
        m_led = led;
    }
    DbgPrint("<DMFT> LumavectLED set IR LED to %02X %d, hr=0x%08X\n", led.mode, led.value, hr);
    // This depends on the face-authentication mode alone and not on the result of the write, which
    // is still what the caller gets.
    if (m_faceAuthMode == KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_DISABLED) {
        m_camera->BeginStopPreviewWorkaround();
    }
    return hr;
}

HRESULT IRController::GetLed(const KsRequest& request) const {
    XUControlRange<int64_t> range;
    const HRESULT hr = m_extUnit->GetControlRange(CRV_EXT_LUMAVECT_IR_LED_CTL, range);
    // ON is offered whatever the camera reports; its maximum can only add the adjustable-power
    // bit. The range serves for nothing else here, as the mode and value come from m_led.
    const uint64_t capability =
        KSCAMERA_EXTENDEDPROP_VIDEOTORCH_ON | (static_cast<uint64_t>(range.maximum) & kLedModeMask);
    // One load takes the mode and value as a pair, so a SET on another thread cannot mix an old
    // mode with a new value.
    const LedState led = m_led;
    AnswerValue(request, KSCAMERA_EXTENDEDPROP_FILTERSCOPE, led.mode, capability, led.value);
    DbgPrint("<DMFT> LumavectLED get IR LED success %02X %d\n", led.mode, led.value);
    DbgPrint("<DMFT> returning hr=0x%08X\n", hr);
    return hr;
}

HRESULT IRController::GetLedDefaults(const KsRequest& request) const {
    struct Reply {
        KSPROPERTY_DESCRIPTION description;
        LedDefaults members;
    };
    *request.bytesReturned = kDefaultsReplySize;
    // The size is passed explicitly because the reply is longer than Reply itself: the description
    // takes 40 bytes and the member lists 52, which padding brings to 96, against the 108 that are
    // reported.
    auto* reply = request.Payload<Reply>(kDefaultsReplySize);
    if (!reply) {
        DbgPrint("<DMFT> LumavectLED defaultvalues, query length, ulOutputBufferLength=%d, expected_length=%d\n",
                 request.dataLength, kPayloadSize);
        return request.NeedsBytes(kDefaultsReplySize);
    }
    XUControlRange<int64_t> range;
    const HRESULT hr = m_extUnit->GetControlRange(CRV_EXT_LUMAVECT_IR_LED_CTL, range);
    // Keeps the low 16 bits as an unsigned number, the width in which SetLed packs mode and value.
    // A value of -1 becomes 65535.
    const auto word = [](int64_t value) -> LONG { return static_cast<uint16_t>(value); };
    DbgPrint("<DMFT> LumavectLED get Range IR LED success %d %d %d %d \n", word(range.minimum), word(range.maximum),
             word(range.step), word(range.defaultValue));
    if (SUCCEEDED(hr)) {
        // Clears all 108 bytes first, so that the padding and the tail behind the members do not
        // hand back what was in the caller's buffer.
        std::ranges::fill(request.Bytes().first(kDefaultsReplySize), 0);
        reply->description = PropertyDescription(kGetAndSet, VT_UI2, kDefaultsReplySize, 2);
        // The first list holds one stepped range, the second one LONG that is marked as the
        // default. Each header gives the size of a single member and how many follow.
        reply->members = {{KSPROPERTY_MEMBER_STEPPEDRANGES, sizeof(KSPROPERTY_STEPPING_LONG), 1, 0},
                          {static_cast<ULONG>(word(range.step)), 0, {{word(range.minimum), word(range.maximum)}}},
                          {KSPROPERTY_MEMBER_VALUES, sizeof(LONG), 1, KSPROPERTY_MEMBER_FLAG_DEFAULT},
                          word(range.defaultValue)};
    }
    return hr;
}

}  // namespace cvdmft
