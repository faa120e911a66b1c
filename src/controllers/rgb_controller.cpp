#include "controllers/rgb_controller.h"

#include <algorithm>

#include "controllers/pin_customization.h"
#include "controls/legacy_payloads.h"
#include "platform/guids.h"
#include "processors/custom_properties.h"
#include "util/debug_text.h"
#include "util/text.h"

namespace cvdmft {
namespace {

// The controls whose lengths the trace lists when the pins are made; the unit may know one more.
constexpr ULONG kTracedUnitControls = 31;

// Enough of an event request to tell whose it is; its flags follow.
constexpr ULONG kEventSetAndIdBytes = offsetof(KSEVENT, Flags);

}  // namespace

RGBController::RGBController(IMFTransform* source, ControllerHost host)
    : BaseController(source, host),
      m_properties(host.controls, [this](const GUID& set, ULONG id) { HandleEvent(set, id); }) {
    if (const HRESULT hr = OpenExtUnit(); FAILED(hr)) {
        DbgPrint("<DMFT>  Extended is not exist0x%08X !\n", hr);
    }
}

HRESULT RGBController::InitPins(StreamCounts& counts) {
    const TraceScope trace("RGBController::InitPins");
    TraceExtUnitControls();
    {
        const TraceScope baseTrace("BaseController::InitPins");
        RETURN_IF_FAILED(CreatePins(counts));
    }
    for (const ComPtr<COutPin>& pin : m_outPins) {
        DbgPrint("<DMFT> OutPin[%d] is %s\n", pin->StreamId(), ToNarrow(GetGUIDName(pin->Category())).c_str());
        InitCustomize(*pin, m_properties, m_host);
    }
    return S_OK;
}

void RGBController::TraceExtUnitControls() const {
    for (ULONG id = 1; m_extUnit && id <= kTracedUnitControls; ++id) {
        if (const auto length = m_extUnit->GetControlLength(id)) {
            DbgPrint("<DMFT> Check CrvExtUnit control %40s, hr=0x%08X, ulCtrlSize=%d\n",
                     ToNarrow(GetExtUnitControlName(id)).c_str(), S_OK, *length);
        }
    }
}

HRESULT RGBController::CreateOutPins() {
    const bool hideStillPins = m_state.m_deviceConfig.DisableStillPin || m_state.IsModule(ModuleList::NoStillPin);
    for (size_t index = 0; index < m_inPins.size(); ++index) {
        const bool still = IsPhotoCategory(m_inPins[index]->Category());
        if (still) {
            DbgPrint("<DMFT> Outpin index %d is still pin. \n", static_cast<int>(index));
        }
        if (!still || !hideStillPins) {
            RETURN_IF_FAILED(CreateOutPin(*m_inPins[index]));
        }
    }
    return S_OK;
}

HRESULT RGBController::CreateOutPin(CInPin& input) {
    const auto output = MakeCom<COutPin>(input.StreamId(), m_host.streams, &input);
    RETURN_IF_FAILED(AdoptOutPin(input, output));
    if (UINT32 sources = 0; SUCCEEDED(input.GetUINT32(MF_DEVICESTREAM_ATTRIBUTE_FRAMESOURCE_TYPES, &sources))) {
        RETURN_IF_FAILED(output->SetUINT32(MF_DEVICESTREAM_ATTRIBUTE_FRAMESOURCE_TYPES, sources));
    }
    RETURN_IF_FAILED(BridgePins(input, *output));
    output->BuildFormatMap();
    return S_OK;
}

void RGBController::StopCoverModeThread() {
    const TraceScope trace("RGBController::StopCoverModeThread");
    for (const ComPtr<COutPin>& pin : m_outPins) {
        pin->StopFrameStopDetectThread();
        pin->StopPrivacyThread();
        pin->StopFaceDetectThread();
    }
}

HRESULT RGBController::KsProperty(const KsRequest& request) {
    const KSPROPERTY& asked = *request.property;
    if (BaseProperty* property = m_properties.Find(asked.Set, asked.Id)) {
        const ScopedLock lock(m_state.propertyLock);
        return property->HandleProperty(request);
    }

    // The driver's own classic controls are stored too, so that they survive a restart.
    const wchar_t* name = PropertySaveNames::Classic(asked.Set, asked.Id);
    const KSPROPERTY_CAMERACONTROL_S* control = request.ClassicValueAndFlags();
    if (request.IsSet() && name && control &&
        !request.Is(PROPSETID_VIDCAP_VIDEOPROCAMP, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY)) {
        WriteStoredControl(m_keys.own, name, {control->Value, control->Flags});
    }
    return DMFT_E_NOT_HANDLED;
}

bool RGBController::IsHandledProperty(const KSPROPERTY& property) const {
    return m_properties.Find(property.Set, property.Id) != nullptr;
}

uint32_t RGBController::GetChangedCameraControlMask() const {
    const ScopedLock lock(m_state.propertyLock);
    uint32_t mask = 0;
    for (const auto& property : m_properties) {
        const PropertyChange& now = property->GetCurrentValue();
        if (now.set == PROPSETID_VIDCAP_CAMERACONTROL && now.value != now.range.defaultValue) {
            mask |= 1u << now.id % 32;
        }
    }
    return mask;
}

HRESULT RGBController::KsEvent(const KsRequest& request) {
    const TraceScope trace("RGBController::KsEvent");
    if (!request.property) {
        return DMFT_E_NOT_HANDLED;
    }
    // Whose the request is comes first: the length of another's is the driver's to judge.
    if (request.propertyLength >= kEventSetAndIdBytes &&
        (!request.Is(KSEVENTSETID_ExtendedCameraControl) ||
         !m_properties.Find(KSPROPERTYSETID_ExtendedCameraControl, request.property->Id))) {
        return DMFT_E_NOT_HANDLED;
    }
    // Only a caller that can be told the length it needs hears of the refusal in the closing line.
    if (const HRESULT hr = CheckEventLength(request); FAILED(hr)) {
        if (request.bytesReturned) {
            DbgPrint("<DMFT> RGBController::KsEvent return 0x%08X\n", hr);
        }
        return hr;
    }
    if (!request.data) {
        RETURN_FAILURE(E_INVALIDARG);
    }
    const HRESULT hr = AddEvent(request);
    DbgPrint("<DMFT> RGBController::KsEvent return 0x%08X\n", hr);
    return hr;
}

HRESULT RGBController::AddEvent(const KsRequest& request) {
    const KSEVENT& event = *request.property;
    UniqueHandle handle;
    RETURN_IF_FAILED(DuplicateClientEvent(request, handle));
    DbgPrint("<DMFT> pEvtdata->EventHandle.Event=0x%p, evtHandle=0x%p\n",
             request.Payload<KSEVENTDATA>()->EventHandle.Event, handle.get());

    const ScopedLock lock(m_eventLock);
    if (request.Has(KSEVENT_TYPE_ENABLE)) {
        DbgPrint("<DMFT> AddEvent RegularEvent %s %d. evtHandle=0x%p\n", GetAttributeName(event.Set), event.Id,
                 handle.get());
        m_events.push_back(std::make_unique<RegularEvent>(event, std::move(handle)));
    } else if (request.Has(KSEVENT_TYPE_ONESHOT)) {
        DbgPrint("<DMFT> AddEvent OneShotEvent %s %d. evtHandle=0x%p\n", GetAttributeName(event.Set), event.Id,
                 handle.get());
        m_events.push_back(std::make_unique<OneShotEvent>(event, std::move(handle)));
    }
    return S_OK;
}

HRESULT RGBController::HandleEvent(const GUID& set, ULONG id) {
    const TraceScope trace("RGBController::HandleEvent");
    const ScopedLock lock(m_eventLock);
    const auto event =
        std::ranges::find_if(m_events, [&](const auto& candidate) { return candidate->IsMatch(set, id); });
    if (event == m_events.end()) {
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    const HRESULT hr = (*event)->HandleEvent(set, id);
    if ((*event)->IsOneShotMatch(set, id)) {
        DbgPrint("<DMFT> Handle Event id %d .\n", id);
        m_events.erase(event);
    }
    DbgPrint("<DMFT> RGBController::pEvent return 0x%08X\n", hr);
    return hr;
}

void RGBController::RestoreControl(uint32_t mirrorFlip) {
    const TraceScope trace("RGBController::RestoreControl");
    // Held throughout, or a value that an application sets just now would be overwritten by the one read before.
    const ScopedLock lock(m_state.propertyLock);
    for (const auto& property : m_properties) {
        const PropertyChange& about = property->GetCurrentValue();
        RestoreProperty(about.set, about.id, mirrorFlip);
    }
    if (m_state.profile.Has(SUB_VGA) && !ReadRegistryQWord(m_keys.own, PropertySaveNames::kPowerLine)) {
        const LONG preferred = static_cast<LONG>(m_state.powerLine.defaultValue);
        SetClassicControl(PROPSETID_VIDCAP_VIDEOPROCAMP, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY,
                          {PowerLineState::IsFrequency(preferred) ? preferred : PowerLineState::k50Hz});
    }
}

void RGBController::RestoreProperty(const GUID& set, ULONG id, uint32_t mirrorFlip) {
    if (set == PROPSETID_VIDCAP_CAMERACONTROL) {
        DbgPrint("<DMFT>camera control %d\n", id);
        const auto stored = ReadStoredControl(m_keys.own, PropertySaveNames::Camera(id));
        if (stored && id != KSPROPERTY_CAMERACONTROL_DENOISE) {
            SetClassicControl(set, id, *stored);
        }
    } else if (set == PROPSETID_VIDCAP_VIDEOPROCAMP) {
        RestoreProcAmpControl(id);
    } else if (set == PROPSETID_CUSTOM_CONTROL &&
               (id == KSPROPERTY_CUSTOM_PROP_MIRROR || id == KSPROPERTY_CUSTOM_PROP_FLIP)) {
        OwnRequest<CustomPayload> request(set, id, KSPROPERTY_TYPE_SET);
        request.payload.value =
            static_cast<LONG>(mirrorFlip >> id & 1);  // The two ids are also the numbers of the bits.
        KsProperty(request.View());
    } else if (set == PROPSETID_VIDCAP_VIDEOCONTROL && id == KSPROPERTY_VIDEOCONTROL_MODE) {
        OwnRequest<KSPROPERTY_VIDEOCONTROL_MODE_S> request(set, id, KSPROPERTY_TYPE_SET);
        request.payload.Mode = static_cast<LONG>(mirrorFlip);
        KsProperty(request.View());
    }
}

void RGBController::RestoreProcAmpControl(ULONG id) {
    DbgPrint("<DMFT>video processing %d\n", id);
    auto stored = ReadStoredControl(m_keys.own, PropertySaveNames::Proc(id));
    if (!stored) {
        return;
    }
    if (id != KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY || PowerLineState::IsFrequency(stored->value)) {
        SetClassicControl(PROPSETID_VIDCAP_VIDEOPROCAMP, id, *stored);
    } else if (!m_state.profile.Has(SUB_VGA)) {
        // A stored 0 also stands for "automatic", which must not read as "disabled" for having been set again.
        const bool wasDisabled = m_state.powerLine.disabled;
        stored->value = stored->value == PowerLineState::kAuto ? PowerLineState::kDisabled : stored->value;
        SetClassicControl(PROPSETID_VIDCAP_VIDEOPROCAMP, id, *stored);
        m_state.powerLine.disabled = wasDisabled;
    }
}

}  // namespace cvdmft
