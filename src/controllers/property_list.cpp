#include "controllers/property_list.h"

#include <algorithm>

#include "platform/guids.h"

namespace cvdmft {

CLegacyProperty& PropertyList::GetLegacyProperty(const GUID& set, ULONG id, const PropertyRange& range,
                                                 INotifyPropertyChange* listener, LegacyPropertyHandlers handlers,
                                                 std::shared_ptr<SharedDenoiseParams> denoise) {
    auto* property = dynamic_cast<CLegacyProperty*>(Find(set, id));
    if (!property) {
        property = Append(std::make_unique<CLegacyProperty>(set, id, m_transform, handlers));
    }
    property->RegisterNotify(listener);
    property->InitDevice(&range, std::move(denoise));
    return *property;
}

CExtendedProperty& PropertyList::GetExtendedProperty(ULONG id, ExtendedPropertyHandler handler) {
    const GUID& set = KSPROPERTYSETID_ExtendedCameraControl;
    auto* property = dynamic_cast<CExtendedProperty*>(Find(set, id));
    return property ? *property
                    : *Append(std::make_unique<CExtendedProperty>(set, id, m_transform, handler, m_onCompletion));
}

BaseProperty* PropertyList::Find(const GUID& set, ULONG id) const {
    const auto found =
        std::ranges::find_if(m_properties, [&](const auto& property) { return property->IsMatch(set, id); });
    return found != m_properties.end() ? found->get() : nullptr;
}

}  // namespace cvdmft
