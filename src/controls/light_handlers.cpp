// Flash and torch. Their controls carry the mode in the low byte and the power, in percent, in the high byte.
#include <algorithm>
#include <array>

#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using Light = ExtendedControlState::Light;

constexpr uint32_t kFullPower = 100;

constexpr uint32_t kDeviceOff = 0;
constexpr uint32_t kDeviceOn = 0x1;
constexpr uint32_t kDeviceAuto = 0x4;
constexpr uint32_t kDeviceRedEye = 0x10;
constexpr uint32_t kDeviceModeMask = 0xFF;

constexpr uint64_t kFlashOnFlags = KSCAMERA_EXTENDEDPROP_FLASH_ON | KSCAMERA_EXTENDEDPROP_FLASH_ON_ADJUSTABLEPOWER |
                                   KSCAMERA_EXTENDEDPROP_FLASH_SINGLEFLASH;
constexpr uint64_t kFlashAutoFlags =
    KSCAMERA_EXTENDEDPROP_FLASH_AUTO | KSCAMERA_EXTENDEDPROP_FLASH_AUTO_ADJUSTABLEPOWER;
constexpr uint64_t kTorchOnFlags =
    KSCAMERA_EXTENDEDPROP_VIDEOTORCH_ON | KSCAMERA_EXTENDEDPROP_VIDEOTORCH_ON_ADJUSTABLEPOWER;

uint32_t PowerStep(const UnitLimits& limits) {
    return std::max(limits.step >> 8 & 0xFF, 1u);
}

uint32_t OnAtPower(uint32_t power) {
    return power << 8 | kDeviceOn;
}

uint64_t FlashFlagsOf(uint32_t deviceBits) {
    return (deviceBits & kDeviceRedEye ? KSCAMERA_EXTENDEDPROP_FLASH_REDEYEREDUCTION : 0) |
           (deviceBits & kDeviceOn ? kFlashOnFlags : 0) | (deviceBits & kDeviceAuto ? kFlashAutoFlags : 0);
}

HRESULT GetFlash(ValuePayload& payload, const CrvExtUnit& unit, Light& flash, uint64_t capability) {
    uint32_t current = 0;
    const HRESULT hr = ReadUnitBits(unit, CRV_EXT_LED_FLASH_CTL, current);
    DbgPrint("Get flash mode cur 0x%X.\n", current);
    flash.flags = current & kDeviceModeMask ? flash.flags | FlashFlagsOf(current) : KSCAMERA_EXTENDEDPROP_FLASH_OFF;

    Answer(payload.header, sizeof(payload), flash.flags, capability);
    payload.value.Value.ull = flash.power;
    DbgPrint("<DMFT> Get FlashMode: ver %d, pin 0x%X, caps 0x%I64X, flag 0x%I64X,value %d\n", payload.header.Version,
             payload.header.PinId, capability, flash.flags, flash.power);
    return hr;
}

HRESULT SetFlash(const ValuePayload& payload, const CrvExtUnit& unit, Light& flash, uint32_t step) {
    if (payload.value.Value.ul > kFullPower) {
        return E_INVALIDARG;
    }
    flash = {payload.header.Flags, payload.value.Value.ul};
    DbgPrint("<DMFT> Set FlashMode: ver %d, pin 0x%X, caps 0x%I64X, flag 0x%I64X,value %d\n", payload.header.Version,
             payload.header.PinId, payload.header.Capability, flash.flags, flash.power);
    uint32_t deviceValue = kDeviceOff;
    if (flash.flags & kFlashAutoFlags) {
        deviceValue = kDeviceAuto;
        DbgPrint("<DMFT> Set flash mode to auto.\n");
    } else if (flash.flags & kFlashOnFlags) {
        deviceValue = OnAtPower(std::max(RoundDown(flash.power, step), step));
        DbgPrint("<DMFT> Set flash mode to on: 0x%X\n", deviceValue);
    } else {
        DbgPrint("<DMFT> Set flash mode to off\n");
    }
    return unit.SetControlValue(CRV_EXT_LED_FLASH_CTL, deviceValue);
}

HRESULT GetTorch(ValuePayload& payload, const CrvExtUnit& unit, Light& torch) {
    std::array<uint8_t, 2> modeAndPower{};
    unit.GetControl(CRV_EXT_LED_TORCH_CTL, modeAndPower);
    torch.flags = modeAndPower[0] != kDeviceOff ? kTorchOnFlags : KSCAMERA_EXTENDEDPROP_VIDEOTORCH_OFF;

    Answer(payload.header, sizeof(payload), torch.flags, kTorchOnFlags);
    payload.value.Value.ull = torch.power;
    DbgPrint("<DMFT> Get TorchMode: ver %d, pin 0x%X\n", payload.header.Version, payload.header.PinId);
    return S_OK;
}

HRESULT SetTorch(const ValuePayload& payload, const CrvExtUnit& unit, Light& torch, uint32_t step) {
    TraceHeader("Set TorchMode", payload.header);
    if (payload.value.Value.ul > kFullPower) {
        return E_INVALIDARG;
    }
    torch = {payload.header.Flags, payload.value.Value.ul};
    uint32_t deviceValue = kDeviceOff;
    if (torch.flags != KSCAMERA_EXTENDEDPROP_VIDEOTORCH_OFF) {
        // Always the step above, even from an exact multiple: so a power of 0 still gives light.
        deviceValue = OnAtPower(std::min(RoundDown(torch.power, step) + step, kFullPower));
        DbgPrint("<DMFT> Set torch mode to on: 0x%X\n", deviceValue);
    } else {
        DbgPrint("<DMFT> Set torch mode to off\n");
    }
    return unit.SetControlValue(CRV_EXT_LED_TORCH_CTL, deviceValue);
}

}  // namespace

HRESULT FlashModeHandler(CExtendedProperty&, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("FlashModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload), "ERROR_MORE_DATA"); FAILED(hr)) {
        return hr;
    }
    const CrvExtUnit& unit = *transform.State().camera.extUnit;
    const UnitLimits limits = ReadUnitLimits(unit, CRV_EXT_LED_FLASH_CTL);
    DbgPrint("Get flash mode max 0x%X.\n", limits.maximum);
    uint64_t capability = FlashFlagsOf(limits.maximum);
    if (!transform.SupportManualFlashCaptureCtl()) {
        capability &= ~KSCAMERA_EXTENDEDPROP_FLASH_SINGLEFLASH;
    }
    const uint32_t step = PowerStep(limits);
    DbgPrint("<DMFT> flash mode step %d \n", step);

    ValuePayload& payload = *request.Payload<ValuePayload>();
    Light& flash = transform.State().controls.flash;
    return request.IsGet() ? GetFlash(payload, unit, flash, capability) : SetFlash(payload, unit, flash, step);
}

HRESULT TorchModeHandler(CExtendedProperty&, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("TorchModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload), kOverflowTrace); FAILED(hr)) {
        return hr;
    }
    const CrvExtUnit& unit = *transform.State().camera.extUnit;
    const UnitLimits limits = ReadUnitLimits(unit, CRV_EXT_LED_TORCH_CTL);
    const uint32_t step = PowerStep(limits);
    DbgPrint("<DMFT> Get torch mode max 0x%X.\n", limits.maximum);
    DbgPrint("<DMFT> Get torch mode step %d.\n", step);

    ValuePayload& payload = *request.Payload<ValuePayload>();
    Light& torch = transform.State().controls.torch;
    return request.IsGet() ? GetTorch(payload, unit, torch) : SetTorch(payload, unit, torch, step);
}

}  // namespace cvdmft
