#pragma once

#include <atomic>

#include "controllers/basecontroller.h"
#include "device/ir_cam.h"

namespace cvdmft {

// The controller of an IR camera: one output pin without processors, face authentication and the LED that an
// eye tracker uses.
class IRController final : public BaseController {
public:
    IRController(IMFTransform* source, ControllerHost host);
    ~IRController() override;

    HRESULT InitPins(StreamCounts& counts) override;
    void StopCoverModeThread() override;
    HRESULT KsProperty(const KsRequest& request) override;
    void SetMode(uint32_t faceAuthMode) override { m_faceAuthMode = faceAuthMode; }

private:
    struct LedState {
        uint8_t mode = 0;
        uint8_t value = 0;
    };

    void TraceChipAbilities() const;
    void FindLedControl();
    HRESULT CreateOutPins() override;
    HRESULT OutputTypeFor(const ComPtr<IMFMediaType>& inputType, ComPtr<IMFMediaType>& outputType) const override;

    HRESULT RouteFaceAuthMode(const KsRequest& request);
    bool DriverSupportsFaceAuthMode(const KsRequest& request) const;
    HRESULT FaceAuthModeHandler(const KsRequest& request);
    void KeepFaceAuthMode(uint64_t mode);

    HRESULT LumavectLEDControlHandler(const KsRequest& request);
    HRESULT SetLed(const KsRequest& request);
    HRESULT GetLed(const KsRequest& request) const;
    HRESULT GetLedDefaults(const KsRequest& request) const;

    std::unique_ptr<CCvdIRCam> m_camera;
    bool IsLumavect = false;
    std::atomic<uint64_t> m_faceAuthMode = KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_DISABLED;
    std::atomic<LedState> m_led;  // As last written; it is not read back from the camera.
};

}  // namespace cvdmft
