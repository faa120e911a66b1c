#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "controls/extended_property.h"
#include "controls/legacy_property.h"

namespace cvdmft {

// The property objects of a colour camera, shared by all its output pins. Only initialisation adds to the list.
class PropertyList {
public:
    PropertyList(IControlServices& transform, ExtendedPropertyEventCallback onCompletion)
        : m_transform(transform), m_onCompletion(std::move(onCompletion)) {}

    // A property that exists keeps its handlers, but gains the listener and starts afresh with the range.
    CLegacyProperty& GetLegacyProperty(const GUID& set, ULONG id, const PropertyRange& range,
                                       INotifyPropertyChange* listener = nullptr, LegacyPropertyHandlers handlers = {},
                                       std::shared_ptr<SharedDenoiseParams> denoise = nullptr);
    // A property that exists stays as it is.
    CExtendedProperty& GetExtendedProperty(ULONG id, ExtendedPropertyHandler handler);
    // Always a new property; null if its range cannot be mapped.
    CLegacyProperty* GetLegacyPropertyRemap(const GUID& set, ULONG id, const PropertyRange& applicationRange);

    // The first that matches, or null.
    BaseProperty* Find(const GUID& set, ULONG id) const;

    auto begin() const { return m_properties.begin(); }
    auto end() const { return m_properties.end(); }

private:
    template <typename Property>
    Property* Append(std::unique_ptr<Property> property) {
        Property* added = property.get();
        m_properties.push_back(std::move(property));
        return added;
    }

    IControlServices& m_transform;
    ExtendedPropertyEventCallback m_onCompletion;
    std::vector<std::unique_ptr<BaseProperty>> m_properties;
};

}  // namespace cvdmft
