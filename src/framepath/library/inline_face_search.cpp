/*
 * Runs the face search on the caller's own thread, spread thinly over the frames. Both overloads
 * of DetectFaceWithUWP pass their pixels to Follow, which counts frames, searches on a few of them
 * and sends the region on when the face has moved. The steering object holds the current region,
 * which DoDrawRedROI later paints into a frame.
 */
#include "framepath/library/inline_face_search.h"

#include "imaging/outline.h"
#include "util/buffer_lock.h"
#include "util/media_types.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr char kDetectName[] = "COutPin::DetectFaceWithUWP";
constexpr uint32_t kFramesPerRound = 74;
// The counter runs from 0 to 73, so the first search comes after 71 frames have passed, and a
// second may follow on the next frame.
constexpr uint32_t kFirstSearchedFrame = 71;
constexpr uint32_t kLastSearchedFrame = 72;

}  // namespace

// The state is held by reference: changed flags take effect at the next frame, and the state must
// outlive this object.
InlineFaceSearch::InlineFaceSearch(IStreamServices& services, const ProcessorChain& chain, HANDLE stopEvent)
    : m_state(services.State()), m_steering(services, chain, stopEvent, kDetectName) {}

void InlineFaceSearch::DetectFaceWithUWP(ConstBytes frame, FrameSize size) {
    if (const std::optional<FaceBox> sent = Follow(frame, size)) {
        DbgPrint("F111aceTracking AE CompareRectRegion: coverdetectorirect-(%d,%d,%d,%d)\n", sent->top, sent->left,
                 sent->bottom, sent->right);
    }
}

// S_OK says only that the frame could be read, not that a face was found or a region sent.
HRESULT InlineFaceSearch::DetectFaceWithUWP(IMFSample& sample, IMFMediaType* type) {
    const std::optional<FrameSize> size = FrameSizeOf(type);
    const BufferLock frame = LockFrame(sample, {kDetectName});
    if (!size || !frame) {
        return S_FALSE;
    }
    if (const std::optional<FaceBox> sent = Follow(frame.Data(), *size)) {
        DbgPrintAs(kDetectName, "[Face ROI] m_rcRoi =((%d, %d) - (%d, %d))\n\n", sent->left, sent->top, sent->right,
                   sent->bottom);
    }
    return S_OK;
}

std::optional<FaceBox> InlineFaceSearch::Follow(ConstBytes frame, FrameSize size) {
    // An application that sets regions itself is not overruled.
    if (m_state.m_bIsMetroAP) {
        return std::nullopt;
    }
    // The count stands still while the application is in charge, because the check above returns
    // first.
    const uint32_t number = m_frameCounter;
    m_frameCounter = (number + 1) % kFramesPerRound;
    // Search comes last in the condition because it may wait for the detector; the number tests
    // spare the other frames that wait.
    if (number < kFirstSearchedFrame || number > kLastSearchedFrame ||
        m_steering.Search({.yuy2 = frame, .size = size, .wantsFaceList = m_state.m_bEnableFaceTracking}) !=
            FaceMotion::Moved) {
        return std::nullopt;
    }
    m_steering.SendCurrentRegion();
    return m_steering.CurrentRegion();
}

HRESULT InlineFaceSearch::DoDrawRedROI(IMFSample& sample, IMFMediaType* type) const {
    const std::optional<FrameSize> size = FrameSizeOf(type);
    const BufferLock frame = LockFrame(sample, {"COutPin::DoDrawRedROI"});
    if (!size || !frame) {
        return S_FALSE;
    }
    DrawROIRect(frame.Data(), *size, m_steering.CurrentRegion());
    return S_OK;
}

// Only left and top are tested here, which drops a region with negative coordinates; right and
// bottom go to DrawOutline as they are.
void DrawROIRect(Bytes frame, FrameSize size, FaceBox region) {
    if (region.left >= 0 && region.top >= 0) {
        DrawOutline(frame, size, region, kOutlineRed);
    }
}

}  // namespace cvdmft
