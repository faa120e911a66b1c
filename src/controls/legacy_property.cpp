// What every legacy property has in common: its range, its description and the size of its data.
#include "controls/legacy_property.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "processors/custom_properties.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// A client chooses by the length of its buffer: the access flags, the description or the whole reply.
template <typename Members>
HRESULT Describe(const KsRequest& request, ULONG accessFlags, ULONG membersKind, ULONG membersFlags,
                 const Members& members) {
    using Reply = MembersReply<Members>;
    if (!request.data) {
        return RequireData(request, Reply::kLength);
    }
    const ULONG length = std::min(request.dataLength, Reply::kLength);
    if (length != sizeof(accessFlags) && length != sizeof(KSPROPERTY_DESCRIPTION) && length != Reply::kLength) {
        return E_INVALIDARG;
    }
    Reply reply{};
    reply.description = PropertyDescription(accessFlags, VT_I4, Reply::kLength, 1);
    reply.header = {
        .MembersFlags = membersKind, .MembersSize = sizeof(members), .MembersCount = 1, .Flags = membersFlags};
    reply.members = members;
    std::memcpy(request.data, &reply, length);
    *request.bytesReturned = length;
    return S_OK;
}

}  // namespace

CLegacyProperty::CLegacyProperty(const GUID& set, ULONG id, IControlServices& transform,
                                 LegacyPropertyHandlers handlers, INotifyPropertyChange* firstListener)
    : BaseProperty(set, id, transform.State().camera.sourceControl.Get(), firstListener),
      m_transform(transform),
      m_handlers(handlers) {
    m_state.value = m_state.range.defaultValue;
}

void CLegacyProperty::InitDevice(const PropertyRange* range, std::shared_ptr<SharedDenoiseParams> denoise) {
    if (range) {
        m_state.range = *range;
    }
    m_state.value = m_state.range.defaultValue;
    m_state.denoise = std::move(denoise);
    NotifyPropertyChange();
}

HRESULT CLegacyProperty::PropertyBasicSupport(const KsRequest& request) {
    const TraceScope trace("CLegacyProperty::PropertyBasicSupport");
    KSPROPERTY_STEPPING_LONG stepping{};
    stepping.SteppingDelta = static_cast<ULONG>(m_state.range.step);
    stepping.Bounds.SignedMinimum = static_cast<LONG>(m_state.range.minimum);
    stepping.Bounds.SignedMaximum = static_cast<LONG>(m_state.range.maximum);
    return Describe(request, AccessFlags(), KSPROPERTY_MEMBER_STEPPEDRANGES, 0, stepping);
}

HRESULT CLegacyProperty::PropertyDefaultValues(const KsRequest& request) {
    return Describe(request, AccessFlags(), KSPROPERTY_MEMBER_VALUES, KSPROPERTY_MEMBER_FLAG_DEFAULT,
                    static_cast<LONG>(m_state.range.defaultValue));
}

ULONG CLegacyProperty::AccessFlags() const {
    return (m_handlers.get ? KSPROPERTY_TYPE_GET : 0) | (m_handlers.set ? KSPROPERTY_TYPE_SET : 0);
}

// 0 for a set whose handlers look after their own data.
ULONG CLegacyProperty::PayloadLength(bool forSet) const {
    if (IsClassic()) {
        return sizeof(ClassicPayload);
    }
    if (m_state.set == PROPSETID_VIDCAP_VIDEOCONTROL) {
        return sizeof(KSPROPERTY_VIDEOCONTROL_MODE_S);
    }
    if (m_state.set == PROPSETID_CUSTOM_CONTROL) {
        return forSet ? kCustomSetLength : sizeof(CustomPayload);
    }
    return 0;
}

HRESULT CLegacyProperty::CheckBufferSize(const KsRequest& request) const {
    if (IsClassic() && request.propertyLength < sizeof(KSPROPERTY)) {
        return E_INVALIDARG;
    }
    return RequireData(request, PayloadLength(request.IsSet()));
}

bool CLegacyProperty::IsClassic() const {
    return m_state.set == PROPSETID_VIDCAP_CAMERACONTROL || m_state.set == PROPSETID_VIDCAP_VIDEOPROCAMP;
}

bool CLegacyProperty::IsKestraPowerLine() const {
    return IsMatch(PROPSETID_VIDCAP_VIDEOPROCAMP, KSPROPERTY_VIDEOPROCAMP_POWERLINE_FREQUENCY) &&
           m_transform.State().profile.Has(SUB_AutoFlicker);
}

}  // namespace cvdmft
