#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "controls/base_property.h"
#include "controls/control_services.h"

namespace cvdmft {

class CExtendedProperty;

// On entry the bytes returned are the length of the data.
using ExtendedPropertyHandler = HRESULT (*)(CExtendedProperty& property, const KsRequest& request,
                                            IControlServices& transform);

// Signals the client's event for a control. Called with the property lock held.
using ExtendedPropertyEventCallback = std::function<void(const GUID& eventSet, ULONG id)>;

// One extended camera control, answered entirely by its handler.
class CExtendedProperty : public BaseProperty {
public:
    CExtendedProperty(const GUID& set, ULONG id, IControlServices& transform, ExtendedPropertyHandler handler,
                      ExtendedPropertyEventCallback eventCallback, INotifyPropertyChange* firstListener = nullptr);

    HRESULT HandleProperty(const KsRequest& request) override;

    // Completes an asynchronous SET.
    void SetAsyncEvent() const;

    // What the handlers keep here, and not in the transform.
    struct HandlerState {
        uint64_t photoTriggerFlags = 0;
        uint64_t photoTriggerTime = 0;
        bool regionWasSet = false;
    };
    HandlerState& Kept() { return m_kept; }

private:
    IControlServices& m_transform;
    const ExtendedPropertyHandler m_handler;
    const ExtendedPropertyEventCallback m_eventCallback;
    std::unique_ptr<CrvExtUnit> m_pCrvXU;  // Null if the camera has no extended unit.
    HandlerState m_kept;
};

}  // namespace cvdmft
