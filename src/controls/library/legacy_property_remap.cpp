#include "controls/library/legacy_property_remap.h"

#include <array>

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr size_t kDeviceReplyLength = 128;

// Room for more members than are read.
template <typename Reply>
struct DeviceReply : Reply {
    std::array<std::byte, kDeviceReplyLength - sizeof(Reply)> rest;
};

template <typename Reply>
std::optional<Reply> AskDevice(IKsControl& control, const PropertyChange& property, ULONG operation) {
    OwnRequest<DeviceReply<Reply>> request(property.set, property.id, operation);
    return SUCCEEDED(request.View().SendTo(control)) ? std::optional<Reply>(request.payload) : std::nullopt;
}

int64_t Extent(const PropertyRange& range) {
    return range.maximum - range.minimum;
}

// Two distances of 32 bits each do not fit a signed product of 64.
int64_t Scale(int64_t distance, const PropertyRange& from, const PropertyRange& to) {
    return static_cast<int64_t>(static_cast<__int128>(distance) * Extent(to) / Extent(from));
}

}  // namespace

std::unique_ptr<CLegacyPropertyRemap> CLegacyPropertyRemap::Create(const GUID& set, ULONG id,
                                                                   IControlServices& transform,
                                                                   const PropertyRange& applicationRange) {
    std::unique_ptr<CLegacyPropertyRemap> property(new CLegacyPropertyRemap(set, id, transform, applicationRange));
    if (Extent(applicationRange) == 0 || Extent(property->m_deviceRange) == 0) {
        return nullptr;
    }
    return property;
}

CLegacyPropertyRemap::CLegacyPropertyRemap(const GUID& set, ULONG id, IControlServices& transform,
                                           const PropertyRange& applicationRange)
    : CLegacyProperty(set, id, transform) {
    const TraceScope trace("CLegacyPropertyRemap::CLegacyPropertyRemap");
    m_state.range = applicationRange;
    ReadDeviceRange();
    DbgPrint("<DMFT> min %I64d, max %I64d, step %I64d, default %I64d\n", m_deviceRange.minimum, m_deviceRange.maximum,
             m_deviceRange.step, m_deviceRange.defaultValue);
}

void CLegacyPropertyRemap::ReadDeviceRange() {
    const auto range = AskDevice<RangeReply>(*m_control, m_state, KSPROPERTY_TYPE_BASICSUPPORT);
    if (range && (range->header.MembersFlags == KSPROPERTY_MEMBER_RANGES ||
                  range->header.MembersFlags == KSPROPERTY_MEMBER_STEPPEDRANGES)) {
        m_deviceRange.step = range->members.SteppingDelta;
        m_deviceRange.minimum = range->members.Bounds.SignedMinimum;
        m_deviceRange.maximum = range->members.Bounds.SignedMaximum;
    }
    const auto defaults = AskDevice<DefaultReply>(*m_control, m_state, KSPROPERTY_TYPE_DEFAULTVALUES);
    if (defaults && defaults->header.MembersFlags == KSPROPERTY_MEMBER_VALUES &&
        defaults->header.Flags == KSPROPERTY_MEMBER_FLAG_DEFAULT) {
        m_deviceRange.defaultValue = defaults->members;
    }
}

HRESULT CLegacyPropertyRemap::PropertyGet(const KsRequest& request) {
    if (const HRESULT hr = request.SendTo(*m_control); FAILED(hr)) {
        return hr;
    }
    if (auto* payload = request.Payload<ClassicPayload>(offsetof(ClassicPayload, Flags))) {
        payload->Value = RemapToApp(payload->Value);
    }
    return S_OK;
}

HRESULT CLegacyPropertyRemap::PropertySet(const KsRequest& request) {
    if (auto* payload = request.Payload<ClassicPayload>()) {
        payload->Value = RemapToDevice(payload->Value);
    }
    return request.SendTo(*m_control);
}

HRESULT CLegacyPropertyRemap::PropertyBasicSupport(const KsRequest& request) {
    const HRESULT hr = request.SendTo(*m_control);
    auto* reply = request.Payload<RangeReply>(RangeReply::kLength);
    if (FAILED(hr) || !reply) {
        return hr;
    }
    KSPROPERTY_STEPPING_LONG& stepping = reply->members;
    stepping.Bounds.SignedMinimum = RemapToApp(stepping.Bounds.SignedMinimum);
    stepping.Bounds.SignedMaximum = RemapToApp(stepping.Bounds.SignedMaximum);
    const auto step = static_cast<ULONG>(Scale(stepping.SteppingDelta, m_deviceRange, m_state.range));
    stepping.SteppingDelta = step != 0 ? step : 1;
    DbgPrint("<DMFT> mapped min %I64d, max %I64d, step %I64d, default %I64d\n", int64_t{stepping.Bounds.SignedMinimum},
             int64_t{stepping.Bounds.SignedMaximum}, int64_t{stepping.SteppingDelta}, m_state.range.defaultValue);
    return hr;
}

HRESULT CLegacyPropertyRemap::PropertyDefaultValues(const KsRequest& request) {
    const HRESULT hr = request.SendTo(*m_control);
    if (auto* reply = request.Payload<DefaultReply>(DefaultReply::kLength); reply && SUCCEEDED(hr)) {
        reply->members = static_cast<LONG>(m_state.range.defaultValue);
    }
    return hr;
}

LONG CLegacyPropertyRemap::RemapToApp(LONG value) const {
    return Remap(value, m_deviceRange, m_state.range);
}

LONG CLegacyPropertyRemap::RemapToDevice(LONG value) const {
    return Remap(value, m_state.range, m_deviceRange);
}

LONG CLegacyPropertyRemap::Remap(LONG value, const PropertyRange& from, const PropertyRange& to) const {
    DbgPrint("<DMFT> src (%I64d, %I64d) dst (%I64d, %I64d) \n", m_deviceRange.minimum, m_deviceRange.maximum,
             m_state.range.minimum, m_state.range.maximum);
    return static_cast<LONG>(Scale(value - from.minimum, from, to) + to.minimum);
}

}  // namespace cvdmft
