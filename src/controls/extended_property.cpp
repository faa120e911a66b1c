#include "controls/extended_property.h"

#include <utility>

#include "platform/guids.h"
#include "util/trace.h"

namespace cvdmft {

CExtendedProperty::CExtendedProperty(const GUID& set, ULONG id, IControlServices& transform,
                                     ExtendedPropertyHandler handler, ExtendedPropertyEventCallback eventCallback,
                                     INotifyPropertyChange* firstListener)
    : BaseProperty(set, id, transform.State().camera.sourceControl.Get(), firstListener),
      m_transform(transform),
      m_handler(handler),
      m_eventCallback(std::move(eventCallback)) {
    const TraceScope trace("CExtendedProperty::CExtendedProperty");
    DbgPrint("<DMFT> ExtendedProperty Id is %d \n", id);
    m_pCrvXU = CrvExtUnit::Open(m_control.Get(), kExtendedUnit);
    if (!m_pCrvXU) {
        DbgPrint("<DMFT> new m_pCrvXU in CExtendedProperty failed \n");
    }
}

HRESULT CExtendedProperty::HandleProperty(const KsRequest& request) {
    const TraceScope trace("CExtendedProperty::HandleProperty");
    if (!IsMatch(*request.property)) {
        return E_NOTIMPL;
    }
    const bool isSet = request.IsSet();
    *request.bytesReturned = request.dataLength;
    const HRESULT hr = m_handler(*this, request, m_transform);
    if (isSet && hr == S_OK) {
        NotifyPropertyChange();
    }
    return hr;
}

void CExtendedProperty::SetAsyncEvent() const {
    DbgPrint("<DMFT> SetAsyncEvent : property id %d \n", m_state.id);
    m_eventCallback(KSEVENTSETID_ExtendedCameraControl, m_state.id);
}

}  // namespace cvdmft
