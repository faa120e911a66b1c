// ISO and scene mode. Both complete at once, and neither reports a failure of the camera.
#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// The camera has a bit for automatic, one for manual, and between them the scenes in Windows' order.
constexpr uint32_t kDeviceSceneAuto = 0x1;
constexpr uint32_t kDeviceSceneManual = 0x8000;
constexpr uint64_t kSceneMask = 0x7FFF;

uint64_t SceneFlagsOf(uint32_t deviceValue) {
    if (deviceValue & kDeviceSceneManual) {
        return KSCAMERA_EXTENDEDPROP_SCENEMODE_MANUAL;
    }
    return deviceValue & kDeviceSceneAuto ? KSCAMERA_EXTENDEDPROP_SCENEMODE_AUTO : deviceValue >> 1;
}

void SendScene(const CrvExtUnit& unit, uint64_t flags) {
    uint32_t deviceValue = kDeviceSceneAuto;
    if (flags & KSCAMERA_EXTENDEDPROP_SCENEMODE_MANUAL) {
        deviceValue = kDeviceSceneManual;
        DbgPrint("<DMFT> Set scene mode to manual.\n");
    } else if (flags != KSCAMERA_EXTENDEDPROP_SCENEMODE_AUTO) {
        deviceValue = static_cast<uint32_t>(flags & kSceneMask) << 1;
        DbgPrint("<DMFT> Set scene mode to 0x%X\n", deviceValue);
    } else {
        DbgPrint("<DMFT> Set scene mode to auto\n");
    }
    unit.SetControlValue(CRV_EXT_PHOTO_SCENEMODE_CTL, deviceValue);
}

// A camera that has fallen back to another scene is put right.
void ReassertScene(const CrvExtUnit& unit, uint64_t flags) {
    uint32_t deviceValue = 0;
    ReadUnitBits(unit, CRV_EXT_PHOTO_SCENEMODE_CTL, deviceValue);
    if (const uint64_t current = SceneFlagsOf(deviceValue); current != flags) {
        DbgPrint("<DMFT> SceneMode got %I64d unequal Scenemode Saved %I64d\n", current, flags);
        SendScene(unit, flags);
    }
}

void SendIso(const CrvExtUnit& unit, uint64_t flags) {
    if (flags != 0) {
        DbgPrint("<DMFT> Set iso mode to 0x%X\n", static_cast<uint32_t>(flags));
    } else {
        DbgPrint("<DMFT> Set iso mode to auto\n");
    }
    unit.SetControlValue(CRV_EXT_ISO_CTL, flags);
}

}  // namespace

HRESULT IsoModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("IsoModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload), kOverflowTrace); FAILED(hr)) {
        return hr;
    }
    const CrvExtUnit& unit = *transform.State().camera.extUnit;
    const uint32_t offered = ReadUnitLimits(unit, CRV_EXT_ISO_CTL).maximum;
    const uint64_t capability = offered | KSCAMERA_EXTENDEDPROP_CAPS_ASYNCCONTROL;
    DbgPrint("<DMFT> Get ISO mode max 0x%X.\n", offered);
    DbgPrint("<DMFT> Report ISO mode capability 0x%I64X.\n", capability);

    KSCAMERA_EXTENDEDPROP_HEADER& header = request.Payload<ValuePayload>()->header;
    uint64_t& flags = transform.State().controls.iso.flags;
    if (request.IsGet()) {
        uint32_t unused = 0;
        ReadUnitBits(unit, CRV_EXT_ISO_CTL, unused);
        Answer(header, sizeof(ValuePayload), flags, capability);
        TraceHeader("Get IsoMode", header);
    } else {
        flags = header.Flags;
        TraceHeader("Set IsoMode", header);
        SendIso(unit, flags);
        property.SetAsyncEvent();
    }
    return S_OK;
}

HRESULT SceneModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("SceneModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload), kOverflowTrace); FAILED(hr)) {
        return hr;
    }
    const CrvExtUnit& unit = *transform.State().camera.extUnit;
    const uint32_t offered = ReadUnitLimits(unit, CRV_EXT_PHOTO_SCENEMODE_CTL).maximum;
    const uint64_t capability =
        offered >> 1 | KSCAMERA_EXTENDEDPROP_CAPS_ASYNCCONTROL | KSCAMERA_EXTENDEDPROP_SCENEMODE_MANUAL;
    DbgPrint("<DMFT> Get scene mode max 0x%X.\n", offered);
    DbgPrint("<DMFT> Report scene mode capability 0x%I64X.\n", capability);

    KSCAMERA_EXTENDEDPROP_HEADER& header = request.Payload<ValuePayload>()->header;
    uint64_t& flags = transform.State().controls.sceneFlags;
    if (request.IsGet()) {
        ReassertScene(unit, flags);
        Answer(header, sizeof(ValuePayload), flags, capability);
        TraceHeader("Get SceneMode", header);
    } else {
        flags = header.Flags;
        TraceHeader("Set SceneMode", header);
        SendScene(unit, flags);
        property.SetAsyncEvent();
    }
    return S_OK;
}

}  // namespace cvdmft
