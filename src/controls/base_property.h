#pragma once

#include <vector>

#include "processors/property_listener.h"
#include "util/com_ptr.h"
#include "util/ks_request.h"

namespace cvdmft {

// One property that the transform answers itself. It has no lock of its own: once the transform is initialised,
// every call is made with TransformState::propertyLock held, and exactly once for an extended property.
class BaseProperty {
public:
    // `control` is the source's. Listeners are borrowed, and may be null.
    BaseProperty(const GUID& set, ULONG id, IKsControl* control, INotifyPropertyChange* firstListener = nullptr);
    virtual ~BaseProperty() = default;

    BaseProperty(const BaseProperty&) = delete;
    BaseProperty& operator=(const BaseProperty&) = delete;

    bool IsMatch(const GUID& set, ULONG id) const { return m_state.Is(set, id); }
    bool IsMatch(const KSPROPERTY& property) const { return IsMatch(property.Set, property.Id); }

    // The set and id; the value and range mean something for the legacy classes only.
    const PropertyChange& GetCurrentValue() const { return m_state; }

    virtual HRESULT Initialize() { return E_NOTIMPL; }
    // E_NOTIMPL for a request that is meant for another property.
    virtual HRESULT HandleProperty(const KsRequest& request);

    // A listener that is given twice is called twice.
    void RegisterNotify(INotifyPropertyChange* listener);
    void NotifyPropertyChange() const;

protected:
    virtual HRESULT PropertyGet(const KsRequest&) { return E_NOTIMPL; }
    virtual HRESULT PropertySet(const KsRequest&) { return E_NOTIMPL; }
    virtual HRESULT PropertyBasicSupport(const KsRequest&) { return E_NOTIMPL; }
    virtual HRESULT PropertyDefaultValues(const KsRequest&) { return E_NOTIMPL; }

    PropertyChange m_state;
    const ComPtr<IKsControl> m_control;

private:
    std::vector<INotifyPropertyChange*> m_listeners;
};

}  // namespace cvdmft
