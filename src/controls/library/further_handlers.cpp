#include "controls/library/further_handlers.h"

#include <array>
#include <bit>

#include "controls/extended_payloads.h"
#include "controls/roi_sender.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using Iso = ExtendedControlState::Iso;

// The ISO numbers of the flags from KSCAMERA_EXTENDEDPROP_ISO_50 on.
constexpr std::array<uint32_t, 9> kIsoNumbers = {50, 80, 100, 200, 400, 800, 1600, 3200, 6400};
constexpr uint32_t kIsoStep = 10;

constexpr ULONG kPhotoPinId = 1;

// One bit for each of kIsoNumbers.
uint32_t NumberedBits(uint32_t isoFlags) {
    return isoFlags / KSCAMERA_EXTENDEDPROP_ISO_50 & ((1u << kIsoNumbers.size()) - 1);
}

void ReadIsoRange(const CrvExtUnit& unit, Iso& iso) {
    const uint32_t offered = ReadUnitLimits(unit, CRV_EXT_ISO_CTL).maximum;
    DbgPrint("<DMFT> Get ISO mode max 0x%X.\n", offered);
    if (const uint32_t bits = NumberedBits(offered)) {
        iso.minimum = kIsoNumbers[std::countr_zero(bits)];
        iso.maximum = kIsoNumbers[std::bit_width(bits) - 1];
    }
    DbgPrint("<DMFT> Report Advance ISO mode min %d max %d,step %d\n", iso.minimum, iso.maximum, kIsoStep);
}

void ReadCurrentIso(const CrvExtUnit& unit, Iso& iso) {
    uint32_t current = 0;
    ReadUnitBits(unit, CRV_EXT_ISO_CTL, current);
    if (const uint32_t bits = NumberedBits(current)) {
        iso.current = kIsoNumbers[std::countr_zero(bits)];
    } else {
        iso.current = iso.minimum;
        iso.mode = KSCAMERA_EXTENDEDPROP_ISO_AUTO;
    }
    DbgPrint("Get ISO mode def 0x%X,value.\n", current);
}

HRESULT GetIsoNumber(SettingPayload& payload, const Iso& iso) {
    Answer(payload.header, sizeof(payload), iso.flags,
           KSCAMERA_EXTENDEDPROP_CAPS_ASYNCCONTROL | KSCAMERA_EXTENDEDPROP_ISO_MANUAL | KSCAMERA_EXTENDEDPROP_ISO_AUTO);
    payload.setting.Mode = 0;
    AnswerRange(payload.setting, iso.minimum, iso.maximum, kIsoStep);
    payload.setting.VideoProc.Value.ull = iso.current;
    return S_OK;
}

HRESULT SetIsoNumber(const CExtendedProperty& property, const SettingPayload& payload, const CrvExtUnit& unit,
                     Iso& iso) {
    const uint32_t number = payload.setting.VideoProc.Value.ul;
    if (number < iso.minimum || number > iso.maximum || number % kIsoStep != 0) {
        return E_INVALIDARG;
    }
    iso.mode = static_cast<uint32_t>(payload.header.Flags);
    iso.current = number;
    TraceHeader("Set IsoMode", payload.header);
    if (iso.mode & KSCAMERA_EXTENDEDPROP_ISO_AUTO) {
        unit.SetControlValue(CRV_EXT_ISO_CTL, KSCAMERA_EXTENDEDPROP_ISO_AUTO);
        DbgPrint("<DMFT> Set iso mode to auto\n");
    }
    property.SetAsyncEvent();
    return S_OK;
}

HRESULT SetClassicRegion(CExtendedProperty& property, const CameraRegionOfInterest& payload,
                         IControlServices& transform) {
    RoiSender camera(transform);
    RoiRecord region{.top = static_cast<int16_t>(payload.FocusRect.top),
                     .left = static_cast<int16_t>(payload.FocusRect.left),
                     .bottom = static_cast<int16_t>(payload.FocusRect.bottom),
                     .right = static_cast<int16_t>(payload.FocusRect.right)};
    if (region == RoiSender::kNoRegion) {
        camera.SendWholeFrame();
        return E_NOTIMPL;
    }
    camera.Send(region);
    region.autoControls = AutoControlsOf(payload.Configuration);
    camera.SendUnlessEmpty(region);
    property.Kept().regionWasSet = true;
    property.SetAsyncEvent();
    return S_OK;
}

}  // namespace

HRESULT IsoAdvanceModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("IsoAdvanceModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(SettingPayload), kOverflowTrace); FAILED(hr)) {
        return hr;
    }
    const CrvExtUnit& unit = *transform.State().camera.extUnit;
    Iso& iso = transform.State().controls.iso;
    ReadIsoRange(unit, iso);
    if (iso.current == 0) {
        ReadCurrentIso(unit, iso);
    }
    SettingPayload& payload = *request.Payload<SettingPayload>();
    return request.IsGet() ? GetIsoNumber(payload, iso) : SetIsoNumber(property, payload, unit, iso);
}

HRESULT PhotoTriggerTimeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices&) {
    const TraceScope trace("PhotoTriggerTimeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload)); FAILED(hr)) {
        return hr;
    }
    auto& [header, value] = *request.Payload<ValuePayload>();
    CExtendedProperty::HandlerState& kept = property.Kept();
    if (request.IsGet()) {
        Answer(header, sizeof(ValuePayload), kept.photoTriggerFlags, 0);
        header.PinId = kPhotoPinId;
        value.Value.ull = kept.photoTriggerTime;
        DbgPrint("<DMFT> PhotoTriggerTimeHandler get value \n");
        return S_OK;
    }
    DbgPrint("<DMFT> PhotoTriggerTimeHandler set value \n");
    if (header.Flags == KSPROPERTY_CAMERA_PHOTOTRIGGERTIME_CLEAR ||
        header.Flags == KSPROPERTY_CAMERA_PHOTOTRIGGERTIME_SET) {
        kept.photoTriggerFlags = header.Flags;
        kept.photoTriggerTime = header.Flags == KSPROPERTY_CAMERA_PHOTOTRIGGERTIME_SET ? value.Value.ull : 0;
    }
    return S_OK;
}

HRESULT RoiHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    using Payload = CameraRegionOfInterest;
    const TraceScope trace("RoiHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(Payload)); FAILED(hr)) {
        return hr;
    }
    const Payload& payload = *request.Payload<Payload>();
    if (request.IsSet()) {
        return SetClassicRegion(property, payload, transform);
    }
    const RECT& box = payload.FocusRect;
    DbgPrint("<DMFT> pRoiData-> ExposreROI=%d,%d,%d,%d \n", box.left, box.top, box.right, box.bottom);
    return S_OK;
}

HRESULT BgBlurHandler(CExtendedProperty&, const KsRequest&, IControlServices&) {
    const TraceScope trace("BgBlurHandler");
    return E_NOTIMPL;
}

}  // namespace cvdmft
