#pragma once

#include <cstdint>
#include <memory>

#include "controls/legacy_property.h"

namespace cvdmft {

// A property of the camera whose range applications see mapped linearly onto another. Nothing is stored.
class CLegacyPropertyRemap : public CLegacyProperty {
public:
    // Reads the camera's range. Null if that range or the application's is empty.
    static std::unique_ptr<CLegacyPropertyRemap> Create(const GUID& set, ULONG id, IControlServices& transform,
                                                        const PropertyRange& applicationRange);

private:
    CLegacyPropertyRemap(const GUID& set, ULONG id, IControlServices& transform, const PropertyRange& applicationRange);

    HRESULT PropertyGet(const KsRequest& request) override;
    HRESULT PropertySet(const KsRequest& request) override;
    HRESULT PropertyBasicSupport(const KsRequest& request) override;
    HRESULT PropertyDefaultValues(const KsRequest& request) override;

    void ReadDeviceRange();
    LONG RemapToApp(LONG value) const;
    LONG RemapToDevice(LONG value) const;
    LONG Remap(LONG value, const PropertyRange& from, const PropertyRange& to) const;

    PropertyRange m_deviceRange{0, 0, 0, 0};
};

}  // namespace cvdmft
