// The camera's region of interest, through the standard control or through the extended unit.
#include <algorithm>
#include <bit>

#include "imaging/region.h"
#include "platform/guids.h"
#include "transform/cvdmft.h"

namespace cvdmft {
namespace {

using RoiBytes = std::array<uint8_t, sizeof(RoiRecord)>;

// The default region leaves every field zero, so a get can be sent without one. The HRESULT is
// what the callers work with: HasROIControl uses the success of a get as its probe for the
// standard control.
HRESULT SendStandardRoi(IKsControl& camera, ULONG operation, const RoiRecord& region = {}) {
    OwnRequest<CameraRegionOfInterest> request(PROPSETID_VIDCAP_CAMERACONTROL_REGION_OF_INTEREST, 0, operation);
    // The order here is left, top, right, bottom, while the traces in StandardRoiControl and
    // WriteRegion print top before left.
    request.payload.FocusRect = {region.left, region.top, region.right, region.bottom};
    request.payload.Configuration = region.autoControls;
    return request.View().SendTo(camera);
}

// An empty result means that the read failed, and the caller chooses what that stands for:
// ROIControl takes false, StandardRoiControl keeps the value it was given. A mode other than 1
// counts as off, so 2 reads as false.
std::optional<bool> ReadRoiMode(const CrvExtUnit& unit) {
    int64_t mode = 0;
    return SUCCEEDED(unit.GetControlValue(CRV_EXT_ROI_MODE_CTL, mode)) ? std::optional(mode == 1) : std::nullopt;
}

RoiRecord ReadRegion(const CrvExtUnit& unit, RoiRequest request) {
    RoiBytes bytes{};
    if (request == RoiRequest::GetCur) {
        unit.GetControl(CRV_EXT_ROI_CTL, bytes);
    } else {
        XUControlRange<CrvExtUnit::Bytes> range;
        unit.GetControlDefault(CRV_EXT_ROI_CTL, range);
        // The smaller of the two sizes bounds the copy, so neither array is overrun. Were the
        // record 10 bytes and the maximum 8, the last 2 bytes would stay zero from the
        // initialisation above.
        std::copy_n(range.maximum.begin(), std::min(range.maximum.size(), bytes.size()), bytes.begin());
    }
    // The cast compiles only while both sizes match, which holds because RoiBytes takes its length
    // from RoiRecord.
    return std::bit_cast<RoiRecord>(bytes);
}

void WriteRegion(const CrvExtUnit& unit, const RoiRecord& region, bool roiMode) {
    DbgPrint("<DMFT> ROIControl set cur .\n");
    // The mode goes out ahead of the region, and its result is only traced: the region is sent
    // even if this call fails. True is written as 1, the value that ReadRoiMode tests for.
    HRESULT hr = unit.SetControlValue(CRV_EXT_ROI_MODE_CTL, roiMode);
    DbgPrint("<DMFT>-----Face ROI: %d %d %d %d %d:0x%08X \n", region.top, region.left, region.bottom, region.right,
             region.autoControls, hr);
    hr = unit.SetControl(CRV_EXT_ROI_CTL, std::bit_cast<RoiBytes>(region));
    DbgPrint("<DMFT> set CRV_EXT_ROI_CTL result is  :0x%08X\n", hr);
    if (FAILED(hr)) {
        DbgPrint("<DMFT> set CRV_EXT_ROI_CTL failed :0x%08X\n", hr);
    }
}

}  // namespace

bool CCvDMFT::HasROIControl() {
    const TraceScope trace("CCvDMFT::HasROIControl");
    if (m_state.IsModule(ModuleList::NoRoi)) {
        return false;
    }
    const bool hasStandard = SUCCEEDED(SendStandardRoi(*m_state.camera.sourceControl, KSPROPERTY_TYPE_GET));
    DbgPrint("<DMFT> %s uvc 1.5 standard ROI control.\n", hasStandard ? "Support" : "Not support");
    // This is the default, replaced at the end if the extended control is chosen. ROIControl later
    // picks its path by this field.
    m_roiKind = RoiKind::Standard;

    const bool faceExposure = m_state.m_deviceConfig.EnableFaceAE == 1;
    if (faceExposure && hasStandard) {
        DbgPrint("<DMFT> Use uvc 1.5 standard ROI control.\n");
        return true;
    }
    if (!faceExposure) {
        DbgPrint("<DMFT> not support FaceAE.\n");
    }
    if (!HasControl(m_state.camera.extUnit, CRV_EXT_ROI_CTL)) {
        // With face exposure on, reaching this point means that the standard probe failed too, so
        // there is no control left to use.
        return !faceExposure;
    }
    DbgPrint("<DMFT> Use Extended ROI control.\n");
    m_roiKind = RoiKind::ExtensionUnit;
    return true;
}

void CCvDMFT::ROIControl(RoiRequest request, RoiRecord& region, bool& roiMode) {
    const CrvExtUnit* unit = m_state.camera.extUnit;
    // Returning here leaves region and roiMode as the caller passed them, so the caller must have
    // set both beforehand. The null check also covers StandardRoiControl, which dereferences the
    // unit without a test of its own.
    if (!unit || !m_state.streaming) {
        return;
    }
    const TraceScope trace("CCvDMFT::ROIControl");
    if (m_roiKind == RoiKind::Standard && request != RoiRequest::GetMax) {
        StandardRoiControl(request, region, roiMode);
    } else if (m_roiKind == RoiKind::ExtensionUnit && request == RoiRequest::SetCur) {
        WriteRegion(*unit, region, roiMode);
    } else if (m_roiKind == RoiKind::ExtensionUnit) {
        region = ReadRegion(*unit, request);
        roiMode = ReadRoiMode(*unit).value_or(false);
    }
}

void CCvDMFT::StandardRoiControl(RoiRequest request, const RoiRecord& region, bool& roiMode) {
    IKsControl& camera = *m_state.camera.sourceControl;
    const bool set = request == RoiRequest::SetCur;
    const HRESULT hr =
        set ? SendStandardRoi(camera, KSPROPERTY_TYPE_SET, region) : SendStandardRoi(camera, KSPROPERTY_TYPE_GET);
    DbgPrint("<DMFT>_spIkscontrol->KsProperty,%d %d %d %d   hr = 0x%08X\n", region.top, region.left, region.bottom,
             region.right, hr);
    // The standard request carries the rectangle, but the on/off mode lives in the extended unit,
    // so it takes a second transfer in both directions.
    if (set) {
        SetUnitControl(CRV_EXT_ROI_MODE_CTL, roiMode);
    } else {
        roiMode = ReadRoiMode(*m_state.camera.extUnit).value_or(roiMode);
    }
}

RoiRecord CCvDMFT::ConvertRegion(const RoiRecord& region) {
    const FrameSize output = m_state.sizes.output;
    const FrameSize input = m_state.sizes.input;
    // The qualified name is needed: inside this method a plain ConvertRegion would find the member
    // and hide the free function. The region is mapped from the output size to the input size,
    // both recorded by NoteInputTypeChange when a stream starts.
    const RoiRecord converted =
        cvdmft::ConvertRegion(region, output, input, m_state.IsModule(ModuleList::RoiTopMargin));
    DbgPrint("<DMFT> ConvertRegion: (%d,%d)->(%d,%d);(%d,%d,%d,%d)->(%d,%d,%d,%d)\n", output.width, output.height,
             input.width, input.height, region.top, region.left, region.bottom, region.right, converted.top,
             converted.left, converted.bottom, converted.right);
    return converted;
}

}  // namespace cvdmft
