/*
 * Creates a remapped legacy property for the application's range and moves it into the list; if
 * creation fails, nothing is added and the caller gets null.
 */
#include "controllers/property_list.h"
#include "controls/library/legacy_property_remap.h"

namespace cvdmft {

CLegacyProperty* PropertyList::GetLegacyPropertyRemap(const GUID& set, ULONG id,
                                                      const PropertyRange& applicationRange) {
    auto property = CLegacyPropertyRemap::Create(set, id, m_transform, applicationRange);
    if (!property) {
        return nullptr;
    }
    property->InitDevice(nullptr);
    return Append(std::move(property));
}

}  // namespace cvdmft
