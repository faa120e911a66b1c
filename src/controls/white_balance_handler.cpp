/*
 * Answers GET and SET of the extended white-balance control. Each request first refreshes the
 * camera's temperature range; a GET is then answered from the kept state alone, while a SET is
 * checked, kept, written to the registry and passed to the camera. A manual SET names either a
 * temperature or a preset, and a preset is turned into a temperature, since that is what the
 * camera is given. The manual, automatic and lock paths share the kept mode, flags and
 * temperature, and they use AWBLockCB to release or hold the balance around the camera call.
 */
#include "controls/auto_controls.h"
#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using WhiteBalance = ExtendedControlState::WhiteBalance;

constexpr ULONG kByTemperature = KSCAMERA_EXTENDEDPROP_WHITEBALANCE_TEMPERATURE;
constexpr ULONG kByPreset = KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET;

uint32_t TemperatureOfPreset(uint32_t preset) {
    struct Preset {
        ULONG id;
        uint32_t kelvin;
    };
    static constexpr Preset kPresets[] = {
        {KSCAMERA_EXTENDEDPROP_WBPRESET_CLOUDY, 6500},   {KSCAMERA_EXTENDEDPROP_WBPRESET_DAYLIGHT, 5500},
        {KSCAMERA_EXTENDEDPROP_WBPRESET_FLASH, 4400},    {KSCAMERA_EXTENDEDPROP_WBPRESET_FLUORESCENT, 4000},
        {KSCAMERA_EXTENDEDPROP_WBPRESET_TUNGSTEN, 3000}, {KSCAMERA_EXTENDEDPROP_WBPRESET_CANDLELIGHT, 2800},
    };
    // Used for a preset that is not in the table, so an unknown id still yields a temperature and
    // is not refused.
    constexpr uint32_t kOtherKelvin = 4200;

    for (const Preset& known : kPresets) {
        if (known.id == preset) {
            return known.kelvin;
        }
    }
    return kOtherKelvin;
}

void ReadWhiteBalanceRange(TransformState& state) {
    // If the camera gives no range, the one kept from before stays in force.
    if (const auto range = WhiteBalanceOf(state).GetRange()) {
        WhiteBalance& kept = state.controls.whiteBalance;
        kept.m_wbMin = static_cast<uint32_t>(range->minimum);
        kept.m_wbMax = static_cast<uint32_t>(range->maximum);
        kept.m_wbStep = static_cast<uint32_t>(range->step);
        DbgPrint("m_wbMin %d ,m_wbMax %d ,m_wbStep %d \n", range->minimum, range->maximum, range->step);
    }
}

HRESULT GetWhiteBalance(SettingPayload& payload, const WhiteBalance& kept) {
    auto& [header, setting] = payload;
    // The header and mode are filled in before the mode is checked, so they are written even when
    // the GET is refused.
    Answer(header, sizeof(payload), kept.flags, kAutoControlCapability);
    header.PinId = KSCAMERA_EXTENDEDPROP_FILTERSCOPE;
    setting.Mode = kept.mode;
    DbgPrint("<DMFT> Get WhiteBalanceMode: ver %d, pin 0x%X, mode 0x%x\n", header.Version, header.PinId, setting.Mode);
    if (kept.mode != kByTemperature && kept.mode != kByPreset) {
        return E_INVALIDARG;
    }
    AnswerRange(setting, kept.m_wbMin, kept.m_wbMax, kept.m_wbStep);
    // The mode decides what the number means: a temperature, or the id of a preset. The 64-bit
    // member is written, so the upper half is zero.
    setting.VideoProc.Value.ull = kept.mode == kByTemperature ? kept.temperature : kept.preset;
    return S_OK;
}

void TraceManualMode(ULONG mode) {
    if (mode == kByTemperature) {
        DbgPrint("KSCAMERA_EXTENDEDPROP_WHITEBALANCE_TEMPERATURE\n");
    } else if (mode == kByPreset) {
        DbgPrint("KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET\n");
    }
}

// Judges a manual request before anything is kept or sent. Manual cannot be combined with
// automatic or lock.
HRESULT CheckManualSetting(uint64_t flags, ULONG mode, uint32_t value, const WhiteBalance& kept) {
    if (flags & (kAutoFlag | kLockFlag)) {
        return E_INVALIDARG;
    }
    if (mode == kByTemperature) {
        // The value must lie on a step counted from the minimum: with a range from 2800 in steps
        // of 100, 2900 passes and 2950 is refused. The first comparison also keeps the unsigned
        // subtraction from wrapping.
        const bool offered =
            value >= kept.m_wbMin && value <= kept.m_wbMax && (value - kept.m_wbMin) % kept.m_wbStep == 0;
        if (!offered) {
            TraceManualMode(mode);  // A refused temperature is named too, though nothing is unlocked for it.
            return E_FAIL;
        }
        return S_OK;
    }
    return mode == kByPreset ? S_OK : E_INVALIDARG;
}

// The new mode must already be in the kept state, because it decides how the value is read.
void SetManualWhiteBalance(IControlServices& transform, uint32_t value) {
    WhiteBalance& kept = transform.State().controls.whiteBalance;
    transform.AWBLockCB(false);
    TraceManualMode(kept.mode);
    if (kept.mode == kByPreset) {
        kept.preset = value;
        // Both are kept: the preset id for the next GET, the temperature for the camera and for a
        // later lock.
        kept.temperature = TemperatureOfPreset(value);
        DbgPrint("KSCAMERA_EXTENDEDPROP_WHITEBALANCE_PRESET %d %d \n", kept.preset, kept.temperature);
    } else {
        kept.temperature = value;
    }
    WhiteBalanceOf(transform.State()).SetManual(static_cast<LONG>(kept.temperature));
}

void StartAutoWhiteBalance(IControlServices& transform, uint64_t flags) {
    TransformState& state = transform.State();
    DbgPrint("KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_AUTO\n");
    // While an earlier convergence is still running the lock is left alone, but automatic is set
    // again and awaited all the same. A request that combines automatic with lock does not release
    // it either.
    if (state.controls.convergence.busy) {
        DbgPrint("Last AWB is not complete.\n");
    } else if (!(flags & kLockFlag)) {
        transform.AWBLockCB(false);
    }
    WhiteBalanceOf(state).SetAuto();
    AwaitConvergence(state, kAutoWhiteBalance);
}

void LockWhiteBalance(IControlServices& transform) {
    const TransformState& state = transform.State();
    DbgPrint("KSCAMERA_EXTENDEDPROP_VIDEOPROCFLAG_LOCK\n");
    // Released first and taken again only after the temperature is set, so that the lock holds the
    // new setting. The temperature is the kept one, not a reading from the camera.
    transform.AWBLockCB(false);
    WhiteBalanceOf(state).Set(static_cast<LONG>(state.controls.whiteBalance.temperature), kLockFlag);
    transform.AWBLockCB(true);
}

HRESULT SetWhiteBalance(const SettingPayload& payload, IControlServices& transform) {
    TransformState& state = transform.State();
    WhiteBalance& kept = state.controls.whiteBalance;
    const uint64_t flags = payload.header.Flags;
    const ULONG mode = payload.setting.Mode;
    const uint32_t value = payload.setting.VideoProc.Value.ul;
    DbgPrint("<DMFT> Set WhiteBalanceMode: ver %d, pin 0x%X, caps 0x%I64X, flag 0x%I64X, mode=0x%x\n",
             payload.header.Version, payload.header.PinId, payload.header.Capability, flags, mode);
    // Only a manual request can be refused. The check comes before the flags are kept, so a
    // refusal leaves both the state and the registry unchanged.
    if (const HRESULT hr = flags & kManualFlag ? CheckManualSetting(flags, mode, value, kept) : S_OK; FAILED(hr)) {
        return hr;
    }
    kept.flags = flags;
    WriterRegistryQWord(state.keys.own, PropertySaveNames::kWhiteBalanceMode, flags);

    if (flags & kManualFlag) {
        // Only here does the mode mean anything: applications send 0 with the others, and a GET would then be refused.
        kept.mode = mode;
        // The mode goes in the upper 32 bits and the value in the lower: mode 1 with 5500 is
        // stored as 0x10000157C. For a preset the value is its id, not its temperature.
        WriterRegistryQWord(state.keys.own, PropertySaveNames::kManualWhiteBalance, uint64_t{mode} << 32 | value);
        SetManualWhiteBalance(transform, value);
    } else if (flags & kAutoFlag) {
        // Automatic is tested before lock, so a request with both flags takes this path. With none
        // of the three flags, only the flags are kept and stored.
        StartAutoWhiteBalance(transform, flags);
    } else if (flags & kLockFlag) {
        LockWhiteBalance(transform);
    }
    return S_OK;
}

}  // namespace

HRESULT WhiteBalanceModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("WhiteBalanceModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(SettingPayload)); FAILED(hr)) {
        return hr;
    }
    SettingPayload& payload = *request.Payload<SettingPayload>();
    // Done before either branch: a GET reports this range and a manual SET is checked against it.
    ReadWhiteBalanceRange(transform.State());
    if (request.IsGet()) {
        return GetWhiteBalance(payload, transform.State().controls.whiteBalance);
    }
    const HRESULT hr = SetWhiteBalance(payload, transform);
    property.SetAsyncEvent();  // A refused SET completes too.
    return hr;
}

}  // namespace cvdmft
