#pragma once

#include <cstdint>

#include "device/roi_record.h"
#include "device/transform_state.h"
#include "util/com_ptr.h"
#include "util/ks_request.h"

namespace cvdmft {

// What the pins, their threads and the processors need of their transform. Any thread may call. The reference is
// borrowed: the transform closes its pins before it goes, and a closed pin does not use it again.
class IStreamServices {
public:
    virtual TransformState& State() = 0;

    // Queues an event without a value for the frame server.
    virtual HRESULT QueueStreamEvent(MediaEventType type) = 0;
    virtual ComPtr<IUnknown> DeviceManager() = 0;
    virtual DWORD WorkQueueId() = 0;

    // Asks the controller only, never the driver. Takes the property lock.
    virtual HRESULT ControllerProperty(const KsRequest& request) = 0;
    virtual bool IsHandledProperty(const KSPROPERTY& property) = 0;

    // `roiMode` is sent by SetCur and read by the other requests.
    virtual void ROIControl(RoiRequest request, RoiRecord& region, bool& roiMode) = 0;
    virtual HRESULT cmdXMemRead(uint16_t address, uint8_t& value) = 0;
    virtual HRESULT cmdXMemWrite(uint16_t address, uint8_t value) = 0;
    virtual HRESULT cmdXMemWrite(uint16_t bank, uint16_t address, uint8_t value) = 0;
    virtual bool GetFaceTrackingGpio() = 0;

    // Gives the deflicker request flag. `takeRequest` clears it; otherwise the refresh flag is taken.
    virtual bool TakeFlickerFlags(bool takeRequest, bool* refresh) = 0;
    virtual void ClearFlickerRequest() = 0;

protected:
    ~IStreamServices() = default;
};

}  // namespace cvdmft
