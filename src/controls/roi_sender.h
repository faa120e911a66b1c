#pragma once

#include "controls/control_services.h"

namespace cvdmft {

// The traffic of one request with the camera's region of interest. A region is sent in the mode that the camera
// reported last.
class RoiSender {
public:
    // How an application asks for no particular region.
    static constexpr RoiRecord kNoRegion{.bottom = 1, .right = 1};

    explicit RoiSender(IControlServices& transform) : m_transform(transform) {}

    // The largest region and the automatic controls that can follow one; zero where the camera does not say.
    RoiRecord ReadLimits() {
        RoiRecord limits;
        m_transform.ROIControl(RoiRequest::GetMax, limits, m_roiMode);
        return limits;
    }

    void Send(RoiRecord region) { m_transform.ROIControl(RoiRequest::SetCur, region, m_roiMode); }

    void SendWholeFrame() {
        const TransformState& state = m_transform.State();
        Send(state.WholeFrameRegion(state.sizes.frame));
    }

    static bool IsEmpty(const RoiRecord& region) { return region.top >= region.bottom || region.left >= region.right; }

    // False if the region is empty and the whole frame was sent in its place.
    bool SendUnlessEmpty(const RoiRecord& region) {
        if (IsEmpty(region)) {
            SendWholeFrame();
            return false;
        }
        Send(region);
        return true;
    }

private:
    IControlServices& m_transform;
    bool m_roiMode = false;
};

// An automatic control that can follow a region, as the camera, the extended controls and the classic control name it.
struct RoiTarget {
    uint16_t autoControl;
    ULONG controlId;
    uint32_t configFlag;
};

inline constexpr RoiTarget kRoiTargets[] = {
    {kRoiAutoExposure, KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE,
     KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_CONFIG_EXPOSURE},
    {kRoiAutoWhiteBalance, KSPROPERTY_CAMERACONTROL_EXTENDED_WHITEBALANCEMODE,
     KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_CONFIG_WB},
    {kRoiAutoFocus, KSPROPERTY_CAMERACONTROL_EXTENDED_FOCUSMODE,
     KSPROPERTY_CAMERACONTROL_REGION_OF_INTEREST_CONFIG_FOCUS},
};

constexpr uint16_t AutoControlsOf(uint32_t configFlags) {
    uint16_t autoControls = 0;
    for (const RoiTarget& target : kRoiTargets) {
        autoControls |= configFlags & target.configFlag ? target.autoControl : 0;
    }
    return autoControls;
}

}  // namespace cvdmft
