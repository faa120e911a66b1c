#include <algorithm>
#include <cmath>

#include "controls/auto_controls.h"
#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// Applications count exposure in ticks of 100 ns; the camera takes the exponent of 2 of the time in seconds.
constexpr double kTicksPerSecond = 1e7;
constexpr int64_t kTicksPerStep = 1000;
constexpr LONG kExponentOfOneTick = -23;

uint32_t ToTicks(LONG exponent) {
    return static_cast<uint32_t>(std::min<double>(std::ldexp(kTicksPerSecond, exponent), INT32_MAX));
}

// The range's minimum may have been rounded down to no time at all, which stands for the camera's shortest.
LONG ToExponent(uint32_t ticks, LONG shortest) {
    return ticks != 0 ? static_cast<LONG>(std::log2(ticks / kTicksPerSecond)) : shortest;
}

// Gives the camera's shortest exposure.
LONG ReadExposureRange(TransformState& state) {
    const auto range = ExposureOf(state).GetRange();
    if (!range) {
        return kExponentOfOneTick;
    }
    ExtendedControlState::Exposure& exposure = state.controls.exposure;
    exposure.m_exStep = static_cast<uint32_t>(std::min<int64_t>(range->step * kTicksPerStep, INT32_MAX));
    exposure.m_exMin = RoundDown(ToTicks(range->minimum), exposure.m_exStep);
    exposure.m_exMax = ToTicks(range->maximum);
    DbgPrint("m_exMin %d ,m_exMax %d ,m_exStep %d \n", exposure.m_exMin, exposure.m_exMax, exposure.m_exStep);
    return range->minimum;
}

void KeepExposureFlags(TransformState& state, uint64_t flags) {
    state.controls.exposure.flags = flags;
    StoreExtended(state, KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE, flags);
}

HRESULT GetExposure(SettingPayload& payload, TransformState& state) {
    ExtendedControlState::Exposure& exposure = state.controls.exposure;
    if (const auto current = ExposureOf(state).Get()) {
        if (exposure.time == ExtendedControlState::kExposureTimeNotRead) {
            exposure.time = RoundDown(ToTicks(current->value), exposure.m_exStep);
        }
        if (current->flags & KSPROPERTY_CAMERACONTROL_FLAGS_ASYNCHRONOUS) {
            KeepExposureFlags(state, kAutoFlag);
        }
    }
    auto& [header, setting] = payload;
    Answer(header, sizeof(payload), exposure.flags, kAutoControlCapability);
    AnswerRange(setting, exposure.m_exMin, exposure.m_exMax, exposure.m_exStep);
    setting.VideoProc.Value.ull = static_cast<uint64_t>(exposure.time);
    DbgPrint("<DMFT> Get ExposureMode: ver %d, pin 0x%X,flags 0x%I64X,min %d,max %d,step %d,value %d\n", header.Version,
             header.PinId, header.Flags, setting.Min, setting.Max, setting.Step, setting.VideoProc.Value.ul);
    return S_OK;
}

void StartAutoExposure(IControlServices& transform, uint64_t flags) {
    TransformState& state = transform.State();
    if (state.controls.convergence.busy) {
        DbgPrint("Last Exposure is not complete.\n");
    } else if (!(flags & kLockFlag)) {
        transform.AELockCB(false);
    }
    ExposureOf(state).SetAuto();
    AwaitConvergence(state, kAutoExposure);
}

void ApplyExposure(IControlServices& transform, uint64_t flags, LONG exponent) {
    TransformState& state = transform.State();
    if (flags & kAutoFlag) {
        StartAutoExposure(transform, flags);
    } else if (flags & kLockFlag) {
        transform.AELockCB(true);
    } else {
        transform.AELockCB(false);
        ExposureOf(state).SetManual(exponent);
    }
    if (!(flags & kManualFlag)) {
        state.manualExposure = false;
    } else if (state.IsModule(ModuleList::ManualExposureExtended)) {
        state.manualExposure = true;
    }
}

HRESULT SetExposure(const CExtendedProperty& property, const SettingPayload& payload, IControlServices& transform,
                    LONG shortest) {
    ExtendedControlState::Exposure& exposure = transform.State().controls.exposure;
    const uint64_t flags = payload.header.Flags;
    const uint32_t ticks = payload.setting.VideoProc.Value.ul;
    DbgPrint("<DMFT> Set ExposureMode: ver %d, pin 0x%X, caps %I64X, flag %I64X,value %d\n", payload.header.Version,
             payload.header.PinId, payload.header.Capability, flags, ticks);
    if ((flags & kManualFlag) && (ticks < exposure.m_exMin || ticks > exposure.m_exMax)) {
        property.SetAsyncEvent();
        return E_FAIL;
    }
    if ((flags & kManualFlag) && (flags & (kAutoFlag | kLockFlag))) {
        return E_INVALIDARG;
    }
    KeepExposureFlags(transform.State(), flags);
    exposure.time = ticks;
    ApplyExposure(transform, flags, ToExponent(ticks, shortest));
    property.SetAsyncEvent();
    return S_OK;
}

}  // namespace

HRESULT ExposureModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("ExposureModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(SettingPayload)); FAILED(hr)) {
        return hr;
    }
    SettingPayload& payload = *request.Payload<SettingPayload>();
    const LONG shortest = ReadExposureRange(transform.State());
    return request.IsGet() ? GetExposure(payload, transform.State())
                           : SetExposure(property, payload, transform, shortest);
}

}  // namespace cvdmft
