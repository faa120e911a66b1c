#pragma once

#include "device/ir_cam.h"
#include "pins/out_pin.h"

namespace cvdmft {

// The output pin of an IR camera. It copies the LED state that the camera stamps into a frame to the sample's
// capture metadata, where face authentication looks for it.
class CIROutPin : public COutPin {
public:
    // `camera` is borrowed until Close.
    CIROutPin(DWORD streamId, IStreamServices& services, IKsControl* streamControl, CCvdIRCam* camera)
        : COutPin(streamId, services, streamControl), m_camera(camera) {}

private:
    HRESULT ProcessSample(IMFSample& sample, IMFMediaType* inputType) override;

    CCvdIRCam* m_camera;
    uint16_t m_irInfo = 0;
};

}  // namespace cvdmft
