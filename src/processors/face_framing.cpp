#include "processors/face_framing.h"

#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr const char* kProcess = "VP_FaceTracking::Process";
constexpr const char* kUpdate = "VP_FaceTracking::UpdateFaceROI";
constexpr const char* kStep = "VP_FaceTracking::GetCurROIRegion";

// A detector loses a face, or sees one too many, for a few frames at a time.
constexpr uint32_t kFaceCountSettleMs = 300;
constexpr uint32_t kNobodyMs = 800;

constexpr int kStepsToFaces = 10;
constexpr int kStepsBack = 5;

FramingRect OrWhole(FramingRect rect, FrameSize size) {
    return rect == FramingRect{} ? FramingRect::Whole(size) : rect;
}

FramingRect Between(FramingRect from, FramingRect to, int step, int steps) {
    const auto between = [=](int start, int end) { return start + (end - start) * step / steps; };
    return {between(from.left, to.left), between(from.top, to.top), between(from.right, to.right),
            between(from.bottom, to.bottom)};
}

}  // namespace

std::optional<FramingRect> FaceFraming::NextView(FrameSize size, std::span<const FaceBox> faces, uint32_t now) {
    if (size != m_size) {
        m_size = size;
        Reset();
    }
    UpdateFaceROI(faces, now);
    if (const std::optional<FramingRect> region = FuseMultiFaces(size, m_faces)) {
        Follow(*region, now);
    }
    const bool nobody = !m_lastFaceTime || now - *m_lastFaceTime >= kNobodyMs;
    if (nobody && !TurnBack()) {
        return std::nullopt;
    }
    DbgPrintAs(kProcess, "record curROI: (%d, %d), (%d, %d)\n", CORNERS_OF(m_glide.curROI));
    const FramingRect view = GetCurROIRegion(nobody ? kStepsBack : kStepsToFaces);
    DbgPrintAs(kProcess, "cur ROI: (%d, %d), (%d, %d)\n", CORNERS_OF(view));
    return view;
}

void FaceFraming::Reset() {
    m_faces.clear();
    m_record = {};
    m_lastFaceTime.reset();
    m_glide = {FramingRect::Whole(m_size), FramingRect::Whole(m_size), {}, 0};
}

void FaceFraming::UpdateFaceROI(std::span<const FaceBox> faces, uint32_t now) {
    DbgPrintAs(kUpdate, "current FaceNum %d\n", static_cast<int>(m_faceCount));
    if (!m_faces.empty() && faces.size() != m_faceCount) {
        m_faceNumChangedStamp = now;
    }
    m_faceCount = faces.size();
    if (!m_faces.empty()) {
        if (faces.size() != m_faces.size() && now - m_faceNumChangedStamp < kFaceCountSettleMs) {
            return;
        }
        DbgPrintAs(kUpdate, "now %d, faceNumChangedStamp %d, curFaceNum %d, record face num %d\n", now,
                   m_faceNumChangedStamp, static_cast<int>(faces.size()), static_cast<int>(m_faces.size()));
    }
    m_faces.assign(faces.begin(), faces.end());
}

void FaceFraming::Follow(FramingRect region, uint32_t now) {
    switch (CompareROIRegion(m_record, region)) {
    case RegionChange::Invalid:
        DbgPrintAs(kProcess, "invalid ROI\n");
        return;
    case RegionChange::Different:
        m_record = region;
        m_glide = {OrWhole(m_glide.curROI, m_size), ReviseROIRegion(m_size, region), m_glide.curROI, 0};
        DbgPrintAs(kProcess, "diff, Update RoiRecore\n");
        break;
    case RegionChange::Similar:
        DbgPrintAs(kProcess, "similar, reset counter\n");
        break;
    }
    DbgPrintAs(kProcess, "curRevisedROI: (%d, %d), (%d, %d)\n", CORNERS_OF(m_glide.curRevisedROI));
    m_lastFaceTime = now;
}

// False once the whole frame is reached.
bool FaceFraming::TurnBack() {
    DbgPrintAs(kProcess, "THERE IS NO FACE NEED TO BE TRACKING, BACK TO FULL SCREEN\n");
    const FramingRect whole = FramingRect::Whole(m_size);
    if (m_glide.curROI == whole) {
        Reset();
        return false;
    }
    if (m_glide.curRevisedROI != whole) {
        m_glide = {m_glide.curRevisedROI, whole, m_glide.curROI, 0};
    }
    // The record stays until the whole frame is reached: somebody who returns to where it was meanwhile is similar
    // to it, and the view goes on to the whole frame. Only a face elsewhere starts a new glide before then.
    return true;
}

FramingRect FaceFraming::GetCurROIRegion(int steps) {
    auto& [from, target, current, step] = m_glide;
    DbgPrintAs(kStep, "reacher %d, compare result %d\n", step, current == target);
    DbgPrintAs(kStep, "record curROI: (%d, %d), (%d, %d)\n", CORNERS_OF(current));
    DbgPrintAs(kStep, "record curRevisedROI ROI: (%d, %d), (%d, %d)\n", CORNERS_OF(target));
    DbgPrintAs(kStep, "record lastRevisedROI ROI: (%d, %d), (%d, %d)\n", CORNERS_OF(from));
    if (current == target) {
        DbgPrintAs(kStep, "has reached curRevisedROI\n");
    } else if (step < steps - 1) {
        ++step;
        DbgPrintAs(kStep, "stepping %d\n", step);
        current = Between(from, target, step, steps);
    } else {
        DbgPrintAs(kStep, "reach curRevisedROI\n");
        current = target;
    }
    return current;
}

}  // namespace cvdmft
