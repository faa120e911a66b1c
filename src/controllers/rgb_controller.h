#pragma once

#include <memory>
#include <vector>

#include "controllers/basecontroller.h"
#include "controllers/baseevent.h"
#include "controllers/property_list.h"

namespace cvdmft {

// The controller of a colour camera: it gives each output pin its processors, and answers the controls.
class RGBController final : public BaseController {
public:
    RGBController(IMFTransform* source, ControllerHost host);

    HRESULT InitPins(StreamCounts& counts) override;
    void StopCoverModeThread() override;

    HRESULT KsProperty(const KsRequest& request) override;
    HRESULT KsEvent(const KsRequest& request) override;
    bool IsHandledProperty(const KSPROPERTY& property) const override;

    void RestoreControl(uint32_t mirrorFlip) override;
    uint32_t GetChangedCameraControlMask() const override;

private:
    HRESULT CreateOutPins() override;
    HRESULT CreateOutPin(CInPin& input);
    void TraceExtUnitControls() const;

    HRESULT AddEvent(const KsRequest& request);
    HRESULT HandleEvent(const GUID& set, ULONG id);

    void RestoreProperty(const GUID& set, ULONG id, uint32_t mirrorFlip);
    void RestoreProcAmpControl(ULONG id);

    PropertyList m_properties;
    CriticalSection m_eventLock;
    std::vector<std::unique_ptr<BaseEvent>> m_events;
};

}  // namespace cvdmft
