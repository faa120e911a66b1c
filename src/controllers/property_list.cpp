#include "controllers/property_list.h"

#include <algorithm>

#include "controls/library/legacy_property_remap.h"
#include "platform/guids.h"

namespace cvdmft {

template <typename Property>
Property* PropertyList::Append(std::unique_ptr<Property> property) {
    Property* added = property.get();
    m_properties.push_back(std::move(property));
    return added;
}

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

CLegacyProperty* PropertyList::GetLegacyPropertyRemap(const GUID& set, ULONG id,
                                                      const PropertyRange& applicationRange) {
    auto property = CLegacyPropertyRemap::Create(set, id, m_transform, applicationRange);
    if (!property) {
        return nullptr;
    }
    property->InitDevice(nullptr);
    return Append(std::move(property));
}

BaseProperty* PropertyList::Find(const GUID& set, ULONG id) const {
    const auto found =
        std::ranges::find_if(m_properties, [&](const auto& property) { return property->IsMatch(set, id); });
    return found != m_properties.end() ? found->get() : nullptr;
}

}  // namespace cvdmft
