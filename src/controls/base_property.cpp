#include "controls/base_property.h"

#include "util/trace.h"

namespace cvdmft {

BaseProperty::BaseProperty(const GUID& set, ULONG id, IKsControl* control, INotifyPropertyChange* firstListener)
    : m_control(control) {
    m_state.set = set;
    m_state.id = id;
    RegisterNotify(firstListener);
}

HRESULT BaseProperty::HandleProperty(const KsRequest& request) {
    if (!IsMatch(*request.property)) {
        return E_NOTIMPL;
    }
    if (request.IsSet()) {
        const HRESULT hr = PropertySet(request);
        if (hr == S_OK) {
            NotifyPropertyChange();
        }
        return hr;
    }
    if (request.IsGet()) {
        return PropertyGet(request);
    }
    if (request.Has(KSPROPERTY_TYPE_BASICSUPPORT)) {
        DbgPrint("<DMFT> KSPROPERTY_TYPE_BASICSUPPORT\n");
        return PropertyBasicSupport(request);
    }
    if (request.Has(KSPROPERTY_TYPE_DEFAULTVALUES)) {
        DbgPrint("<DMFT> KSPROPERTY_TYPE_DEFAULTVALUES\n");
        return PropertyDefaultValues(request);
    }
    return E_NOTIMPL;
}

void BaseProperty::RegisterNotify(INotifyPropertyChange* listener) {
    if (listener) {
        m_listeners.push_back(listener);
    }
}

void BaseProperty::NotifyPropertyChange() const {
    for (INotifyPropertyChange* listener : m_listeners) {
        listener->OnPropertyChange(m_state);
    }
}

}  // namespace cvdmft
