/*
 * Joins control services and stream services in one object around a given camera. The inherited
 * state points to the camera's control interface and to an extension unit opened on it, while
 * calls that would reach a controller give E_NOTIMPL or another fixed answer.
 */
#pragma once

#include "controls/control_services.h"
#include "host/camera.h"
#include "support/fake_stream_services.h"

namespace cvdmft::test {

// A transform that has a camera, and records the regions that it is given.
class BareTransform : public IControlServices, public FakeStreamServices {
public:
    // m_unit keeps the unit alive; the state only gets its bare pointer, which must not be used
    // after this object is gone.
    explicit BareTransform(host::Camera& camera) : m_unit(CrvExtUnit::Open(camera.KsControl(), kExtendedUnit)) {
        state.camera.sourceControl = camera.KsControl();
        state.camera.extUnit = m_unit.get();
        state.sizes.frame = FrameSize{640, 480};
    }

    TransformState& State() override { return state; }
    // Stores a copy, and leaves the caller's region and flag as they were.
    void ROIControl(RoiRequest, RoiRecord& region, bool&) override { regions.push_back(region); }

    CBaseVideoProcessor* FirstPinProcessor(std::string_view) override { return nullptr; }
    HRESULT GetFWInfo_VendorCmd() override { return E_NOTIMPL; }
    using FakeStreamServices::cmdXMemWrite;
    // Declaring this overload hides the inherited ones by name, so the using-declaration above is
    // what keeps the two-argument form callable on this class.
    HRESULT cmdXMemWrite(uint16_t, uint16_t, uint8_t) override { return E_NOTIMPL; }
    HRESULT SetGrayMode(int32_t) override { return E_NOTIMPL; }
    bool HasROIControl() override { return true; }
    RoiRecord ConvertRegion(const RoiRecord& region) override { return region; }
    uint32_t GetMirrorFlip() override { return 0; }
    void SetMirrorFlip(uint32_t) override {}
    uint32_t SetRotate(uint32_t) override { return 0; }
    bool SupportPrivacyEnableCtl() override { return false; }
    HRESULT SetPrivacyEnableCtrl(int32_t) override { return E_NOTIMPL; }
    bool SupportManualFlashCaptureCtl() override { return false; }
    void AELockCB(bool) override {}
    void AFLockCB(bool) override {}
    void AWBLockCB(bool) override {}
    bool PollFlickerRequest() override { return false; }

    std::vector<RoiRecord> regions;

private:
    std::unique_ptr<CrvExtUnit> m_unit;
};

}  // namespace cvdmft::test
