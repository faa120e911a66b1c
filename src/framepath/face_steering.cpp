#include "framepath/face_steering.h"

#include <algorithm>

#include "processors/vp_face_tracking.h"
#include "util/frame_metadata.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr int64_t kHeldOverlapPercent = 80;

bool IsEmpty(const FaceBox& box) {
    return box.right == box.left && box.bottom == box.top;
}

int64_t Area(const FaceBox& box) {
    return int64_t{std::max(box.right - box.left, 0)} * std::max(box.bottom - box.top, 0);
}

}  // namespace

FaceMotion CompareRectRegion(const FaceBox& current, const FaceBox& latest) {
    if (IsEmpty(latest) || latest == current) {
        return FaceMotion::None;
    }
    if (IsEmpty(current)) {
        return FaceMotion::Moved;
    }
    if (Area(current) == 0 || Area(latest) == 0) {
        return FaceMotion::None;
    }
    const FaceBox overlap{std::max(current.left, latest.left), std::max(current.top, latest.top),
                          std::min(current.right, latest.right), std::min(current.bottom, latest.bottom)};
    const int64_t percent = Area(overlap) * 100 / std::max(Area(current), Area(latest));
    return percent < kHeldOverlapPercent ? FaceMotion::Moved : FaceMotion::Held;
}

FaceSteering::FaceSteering(IStreamServices& services, const ProcessorChain& chain, HANDLE stopEvent, const char* caller)
    : m_services(services), m_chain(chain), m_caller(caller), m_detector(stopEvent) {}

std::optional<FaceMotion> FaceSteering::Search(const Frame& frame) {
    bool allowed = true;
    if (m_services.State().m_deviceConfig.faceTrackingByGpio) {
        allowed = m_services.GetFaceTrackingGpio();
        DbgPrintAs(m_caller, "FaceTrackingGPIO = %d\n\n", allowed);
    }
    return frame.wantsFaceList ? SearchForList(frame, allowed) : SearchForRegion(frame);
}

std::optional<FaceMotion> FaceSteering::SearchForList(const Frame& frame, bool allowed) {
    DbgPrintAs(m_caller, "mIR_Flag = %x\n\n", frame.irFlag);
    if (frame.irFlag == kIrFrameFlag) {
        DbgPrintAs(m_caller, "IR Frame, skip face detect\n\n");
        return std::nullopt;
    }
    m_found.clear();
    if (allowed && m_detector.UWP_FaceDetect(frame.yuy2, frame.size, m_found) == E_ABORT) {
        return std::nullopt;
    }
    TransformState& state = m_services.State();
    CBaseVideoProcessor* tracking = m_chain.Find<VP_FaceTracking>();
    if (tracking && state.m_deviceConfig.faceTrackingByGpio) {
        tracking->SetEnableProcess(allowed);
    }

    const ScopedLock lock(state.face.lock);
    state.face.faces = m_found;
    state.face.frameSize = frame.size;
    state.face.m_lastROICoordinate = m_found.empty() ? FaceBox{} : m_found.front();
    state.face.m_bRoiValid = !m_found.empty();
    if (m_found.empty()) {
        DbgPrintAs(m_caller, "m_bRoiValid set FALSE\n\n");
    } else {
        DbgPrintAs(m_caller, "m_bRoiValid set TRUE\n\n");
    }
    return AdoptLatestRegion();
}

std::optional<FaceMotion> FaceSteering::SearchForRegion(const Frame& frame) {
    FaceBox region;
    if (m_detector.UWP_FaceDetect(frame.yuy2, frame.size, region) == E_ABORT) {
        return std::nullopt;
    }
    FaceState& face = m_services.State().face;
    const ScopedLock lock(face.lock);
    if (!IsEmpty(region)) {
        face.m_lastROICoordinate = region;
    }
    return AdoptLatestRegion();
}

FaceMotion FaceSteering::AdoptLatestRegion() {
    DbgPrintAs(m_caller, "WaitForSingleObject for m_hFaceEvent\n\n");
    if (!m_hFaceEvent.Wait(0)) {
        DbgPrint("WaitForSingleObject for  m_hFaceEvent timeout ");
    }

    FaceState& face = m_services.State().face;
    FaceBox& current = m_curROICoordinate;
    FaceBox& latest = face.m_lastROICoordinate;
    const FaceMotion change = CompareRectRegion(current, latest);
    DbgPrint("dwRet = %d, m_lastROICoordinate valuse : 0 = %d, 1 = %d, 2 = %d, 3 = %d,\r\n", change, latest.top,
             latest.left, latest.bottom, latest.right);
    DbgPrint("m_curROICoordinate valuse : 0 = %d, 1 = %d, 2 = %d, 3 = %d,\r\n", current.top, current.left,
             current.bottom, current.right);
    switch (change) {
    case FaceMotion::Moved:
        current = latest;
        break;
    case FaceMotion::Held:
        latest = current;
        face.m_bRoiValid = true;
        break;
    case FaceMotion::None:
        current = IsEmpty(latest) ? FaceBox{} : latest;
        latest = {};
        break;
    }
    return change;
}

FaceBox FaceSteering::CurrentRegion() const {
    const ScopedLock lock(m_services.State().face.lock);
    return m_curROICoordinate;
}

void FaceSteering::SendCurrentRegion() {
    const ScopedLock lock(m_sendLock);
    const FaceBox face = CurrentRegion();
    if (IsEmpty(face)) {
        return;  // The shutter has closed since the search.
    }
    RoiRecord region{static_cast<int16_t>(face.top), static_cast<int16_t>(face.left), static_cast<int16_t>(face.bottom),
                     static_cast<int16_t>(face.right), kRoiAutoExposure};
    bool roiMode = true;
    m_services.ROIControl(RoiRequest::SetCur, region, roiMode);
}

void FaceSteering::SetROIMax(FrameSize size) {
    constexpr char kName[] = "COutPin::SetROIMax";
    const TraceScope trace(kName);
    TransformState& state = m_services.State();
    const ScopedLock sendLock(m_sendLock);
    state.face.m_bRoiValid = false;

    bool roiMode = false;
    if (m_maxRegion.autoControls == 0) {
        m_services.ROIControl(RoiRequest::GetMax, m_maxRegion, roiMode);
    }
    DbgPrintAs(kName, "ROI Max left=%d, top=%d, right=%d, bottom=%d, bitmap=%x\n\n", m_maxRegion.left, m_maxRegion.top,
               m_maxRegion.right, m_maxRegion.bottom, m_maxRegion.autoControls);
    RoiRecord whole = state.WholeFrameRegion(size);
    whole.autoControls = m_maxRegion.autoControls;
    roiMode = false;
    m_services.ROIControl(RoiRequest::SetCur, whole, roiMode);

    const ScopedLock lock(state.face.lock);
    m_curROICoordinate = {};
    state.face.m_lastROICoordinate = {};
}

}  // namespace cvdmft
