#include <bit>

#include "controls/auto_controls.h"
#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr uint64_t kContinuousFlag = KSCAMERA_EXTENDEDPROP_FOCUS_CONTINUOUS;
constexpr uint64_t kFocusCapability = kAutoControlCapability | KSCAMERA_EXTENDEDPROP_CAPS_CANCELLABLE |
                                      kContinuousFlag | KSCAMERA_EXTENDEDPROP_FOCUS_RANGE_FULLRANGE |
                                      KSCAMERA_EXTENDEDPROP_FOCUS_RANGE_INFINITY;

// What the camera's focus status can say besides "settled".
constexpr uint8_t kAfSearching = 0;
constexpr uint8_t kAfFailed = 2;
constexpr uint8_t kAfTimedOut = 4;

constexpr int kFocusPasses = 22;
constexpr DWORD kFocusPauseMs = 100;

void TraceFocusStatus(const AutoStatus& status) {
    DbgPrint("AF status = %X, %X, %X, %X\n", status.bytes[0], status.bytes[1], status.bytes[2], status.bytes[3]);
}

void ReadFocusRange(TransformState& state) {
    if (const auto range = FocusOf(state).GetRange()) {
        ExtendedControlState::Focus& focus = state.controls.focus;
        focus.m_focusMin = static_cast<uint32_t>(range->minimum);
        focus.m_focusMax = static_cast<uint32_t>(range->maximum);
        focus.m_focusStep = static_cast<uint32_t>(range->step);
        DbgPrint("m_focusMax %d ,m_focusMin %d ,m_focusStep %d \n", range->maximum, range->minimum, range->step);
    }
}

HRESULT GetFocusMode(SettingPayload& payload, TransformState& state) {
    ExtendedControlState::Focus& focus = state.controls.focus;
    const auto current = FocusOf(state).Get();
    if (current) {
        focus.value = static_cast<uint32_t>(current->value);
    }
    auto& [header, setting] = payload;
    Answer(header, sizeof(payload), focus.flags, kFocusCapability);
    AnswerRange(setting, focus.m_focusMin, focus.m_focusMax, focus.m_focusStep);
    setting.VideoProc.Value.ull = focus.value;
    DbgPrint("<DMFT> Get FocusMode: ver %d, pin 0x%X,flags 0x%I64X,min %d,max %d,step %d,value %d foucsflag %I64X.\n",
             header.Version, header.PinId, header.Flags, setting.Min, setting.Max, setting.Step, focus.value,
             focus.flags);
    return S_OK;
}

bool AreFocusFlagsConsistent(uint64_t flags) {
    if (flags & kManualFlag) {
        return !(flags & (kAutoFlag | kLockFlag | kContinuousFlag));
    }
    return !((flags & kAutoFlag) && (flags & kContinuousFlag));
}

void StartAutoFocus(IControlServices& transform, uint64_t flags) {
    TransformState& state = transform.State();
    if (state.controls.convergence.busy) {
        DbgPrint("Last focus is not complete.\n");
    } else {
        DbgPrint("%s",
                 flags & kLockFlag ? "set focus auto and lock, so  set AFLock to  false\n" : "set AFLock to false\n");
        transform.AFLockCB(false);
    }
    FocusOf(state).SetAuto();
    const AutoStatus status = PollConvergence(state, kAutoFocus);
    DbgPrint("3asts  %X \n", std::bit_cast<uint32_t>(status.bytes));
    TraceFocusStatus(status);
}

void ApplyFocus(IControlServices& transform, uint64_t flags, LONG position) {
    const auto lens = FocusOf(transform.State());
    const auto unlockAndMove = [&] {
        transform.AFLockCB(false);
        lens.SetManual(position);
    };
    if (flags & kManualFlag) {
        unlockAndMove();
    } else if ((flags & kAutoFlag) && (flags & KSCAMERA_EXTENDEDPROP_FOCUS_RANGE_INFINITY)) {
        lens.SetManual(position);
    } else if (flags & kAutoFlag) {
        StartAutoFocus(transform, flags);
    } else if (flags & kLockFlag) {
        DbgPrint("<DMFT> set focus lock, set AFLock to TRUE!\n");
        unlockAndMove();
        transform.AFLockCB(true);
    } else if (flags & kContinuousFlag) {
        DbgPrint("<DMFT> set focus continue, set AFLock to false and auto!\n");
        transform.AFLockCB(false);
        lens.SetAuto(1);
    } else {
        DbgPrint("<DMFT> set AFLock to false and auto!\n");
        unlockAndMove();
    }
}

HRESULT SetFocusMode(const CExtendedProperty& property, const SettingPayload& payload, IControlServices& transform) {
    ExtendedControlState::Focus& focus = transform.State().controls.focus;
    const uint64_t flags = payload.header.Flags;
    const uint32_t position = payload.setting.VideoProc.Value.ul;
    DbgPrint("<DMFT> Set FocusMode: ver %d, pin 0x%X, caps %I64X, flag %I64X,focus len %d\n", payload.header.Version,
             payload.header.PinId, payload.header.Capability, flags, position);
    if (position < focus.m_focusMin || position > focus.m_focusMax || !AreFocusFlagsConsistent(flags)) {
        focus.state = KSCAMERA_EXTENDEDPROP_FOCUSSTATE_LOST;
        return E_INVALIDARG;
    }
    focus.state = KSCAMERA_EXTENDEDPROP_FOCUSSTATE_SEARCHING;
    focus.flags = flags;
    focus.value = RoundDown(position, focus.m_focusStep);
    DbgPrint("<DMFT> Set FocusMode: flag %I64X\n", flags);
    StoreExtended(transform.State(), KSPROPERTY_CAMERACONTROL_EXTENDED_FOCUSMODE, flags);

    ApplyFocus(transform, flags, static_cast<LONG>(focus.value));
    DbgPrint("<DMFT> call SetAsyncEvent() in focusmodehanlder() !\n");
    property.SetAsyncEvent();
    return S_OK;
}

uint32_t FocusStateOf(uint8_t afStatus) {
    if (afStatus == kAfSearching || afStatus == kAfTimedOut) {
        return KSCAMERA_EXTENDEDPROP_FOCUSSTATE_SEARCHING;
    }
    return afStatus == kAfFailed ? KSCAMERA_EXTENDEDPROP_FOCUSSTATE_FAILED : KSCAMERA_EXTENDEDPROP_FOCUSSTATE_FOCUSED;
}

// Frames need the property lock, and must keep flowing.
void PauseUnlocked(TransformState& state) {
    const ScopedUnlock unlock(state.propertyLock);
    Sleep(kFocusPauseMs);
}

// "Settled" counts only if the camera still says so a moment later.
AutoStatus ReadSteadyFocusStatus(TransformState& state) {
    AutoStatus status = ReadAutoStatus(state);
    TraceFocusStatus(status);
    if (status.bytes[kAutoFocus] == AutoStatus::kSettled) {
        PauseUnlocked(state);
        status = ReadAutoStatus(state);
    }
    return status;
}

// Gives the result of the last reading.
HRESULT AwaitFocus(TransformState& state) {
    ExtendedControlState::Focus& focus = state.controls.focus;
    HRESULT hr = S_OK;
    for (int pass = 1; focus.pending; ++pass) {
        const AutoStatus status = ReadSteadyFocusStatus(state);
        const uint8_t afStatus = status.bytes[kAutoFocus];
        hr = status.hr;
        focus.state = FocusStateOf(afStatus);
        DbgPrint("<DMFT> focus flag %d \n", focus.state);
        if (afStatus == AutoStatus::kSettled) {
            break;
        }
        if (pass == kFocusPasses || afStatus == kAfTimedOut) {
            DbgPrint("<DMFT> timeout for focus ready, count = %d\n", pass);
            break;
        }
        PauseUnlocked(state);
    }
    focus.pending = false;
    return hr;
}

}  // namespace

HRESULT FocusModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("FocusModeHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(SettingPayload)); FAILED(hr)) {
        return hr;
    }
    SettingPayload& payload = *request.Payload<SettingPayload>();
    ReadFocusRange(transform.State());
    return request.IsGet() ? GetFocusMode(payload, transform.State()) : SetFocusMode(property, payload, transform);
}

HRESULT FocusStateHandler(CExtendedProperty&, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("FocusStateHandler");
    if (const HRESULT hr = CheckExtendedRequest(request, sizeof(ValuePayload), kOverflowTrace); FAILED(hr)) {
        return hr;
    }
    if (!request.IsGet()) {
        DbgPrint("<DMFT> cannot support set value \n");
        return S_OK;
    }
    // However the wait ends, the answer is "focused": applications may rely on that.
    KSCAMERA_EXTENDEDPROP_HEADER& header = request.Payload<ValuePayload>()->header;
    Answer(header, sizeof(ValuePayload), KSCAMERA_EXTENDEDPROP_FOCUSSTATE_FOCUSED, 0);
    header.PinId = KSCAMERA_EXTENDEDPROP_FILTERSCOPE;
    return AwaitFocus(transform.State());
}

}  // namespace cvdmft
