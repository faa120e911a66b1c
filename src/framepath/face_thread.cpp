#include "framepath/face_thread.h"

#include <algorithm>

#include "util/buffer_lock.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr char kThreadName[] = "COutPin::ThreadFaceDetectProc";
constexpr DWORD kFrameWaitMs = 200;
constexpr uint32_t kSearchesInARow = 3;
// How often a few frames in a row are searched: twice a second, or ten times while the picture follows the face.
constexpr uint32_t kSearchRoundsPerSecond = 2;
constexpr uint32_t kTrackingSearchRoundsPerSecond = 10;
constexpr uint32_t kMissesUntilWholeFrame = 5;

// Keeps the calling thread in the multithreaded apartment. False if it could not enter.
class Apartment {
public:
    Apartment() : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~Apartment() {
        if (m_entered) {
            CoUninitialize();
        }
    }

    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

    explicit operator bool() const { return m_entered; }

private:
    bool m_entered;
};

}  // namespace

FaceThread::FaceThread(IStreamServices& services, const ProcessorChain& chain, FaceHandOff& handOff)
    : m_services(services), m_handOff(handOff), m_steering(services, chain, m_thread.StopEvent(), kThreadName) {}

bool FaceThread::CanStart() {
    if (m_hasLeft) {
        m_thread.Join(0);
    }
    return m_thread.CanStart();
}

void FaceThread::Start() {
    m_hasLeft = false;
    m_thread.Start([this] { ThreadFaceDetectProc(); });
}

bool FaceThread::EndWithin(DWORD milliseconds) {
    m_thread.RequestStop();
    if (!m_thread.Join(milliseconds)) {
        return false;
    }
    m_handOff.Discard();
    return true;
}

void FaceThread::StopFaceDetectThread() {
    if (!Exists()) {
        return;
    }
    constexpr char kName[] = "COutPin::StopFaceDetectThread";
    const TraceScope trace(kName);
    DbgPrint("Send event to stop facedetect thread!!\r\n");
    EndWithin(INFINITE);
    // Forgets the two regions and their validity, but not the faces: the other pins' framing and blur go on by
    // them until the next search rewrites them, as long as their frames have the size the faces were found in.
    SetROIMax();
    DbgPrintAs(kName, "leave stop FaceDetect thread\n");
}

void FaceThread::SetROIMax() {
    // The shutter may close before any frame has been handed over.
    const FrameSize size = m_handOff.frameSize;
    m_steering.SetROIMax(size.IsValid() ? size : m_services.State().sizes.output.load());
}

void FaceThread::ThreadFaceDetectProc() {
    const TraceScope trace(kThreadName);
    const Apartment apartment;
    if (!apartment) {
        return;
    }
    DbgPrintAs(kThreadName, "m_bIsFaceDetectOn %d\n\n", m_thread.ShouldRun());
    Progress progress;
    while (m_thread.ShouldRun()) {
        DbgPrintAs(kThreadName, "Loop start, pOutPin %p\n\n", this);
        if (IsIdleForPhotos()) {
            break;
        }
        // Without a frame the hand-off is the road's, which may be filling it this moment.
        if (!WaitForFrame()) {
            continue;
        }
        if (IsSearchDue(progress.frameCounter)) {
            ExceptionBoundary([&] {
                if (const std::optional<FaceMotion> change = SearchFrame()) {
                    SteerExposure(*change, progress);
                }
                return S_OK;
            });
        }
        EndPass();
    }
    DbgPrintAs(kThreadName, "ThreadFaceDetectProc Exit\n");
    m_hasLeft = true;
}

bool FaceThread::IsIdleForPhotos() const {
    const TransformState& state = m_services.State();
    return state.m_bIsPhotoMode && !state.m_bSupportBgBlur && !state.m_bEnableFaceTracking && !m_handOff.m_bBlurActive;
}

bool FaceThread::WaitForFrame() const {
    const HANDLE ready = m_handOff.m_hFaceDetectSampleReady.Get();
    const HANDLE events[] = {m_thread.StopEvent(), ready};
    DbgPrintAs(kThreadName, "wait for a sample, pOutPin %p, m_hFaceDetectSampleReady %p\n\n", this, ready);
    const DWORD result = WaitForMultipleObjects(std::size(events), events, FALSE, kFrameWaitMs);
    DbgPrintAs(kThreadName, "event triggerred, pOutPin %p, m_hFaceDetectSampleReady %p\n\n", this, ready);
    if (result == WAIT_TIMEOUT || result == WAIT_FAILED) {
        DbgPrintAs(kThreadName, "Wait sample failure %#x\n\n", result);
        m_thread.Pause(result == WAIT_FAILED ? kFrameWaitMs : 0);
        return false;
    }
    DbgPrintAs(kThreadName, "Get a sample, thread id %d\n\n", GetCurrentThreadId());
    return m_thread.ShouldRun();
}

// A few frames in a row are searched every half second, or every tenth while the picture follows the face.
bool FaceThread::IsSearchDue(uint32_t& counter) const {
    if (counter < kSearchesInARow) {
        DbgPrintAs(kThreadName, "Do Face detect\n\n");
        ++counter;
        return true;
    }
    DbgPrintAs(kThreadName, "Skip Face detect %d\n\n", counter);
    const uint32_t rounds =
        m_services.State().m_bEnableFaceTracking ? kTrackingSearchRoundsPerSecond : kSearchRoundsPerSecond;
    const uint32_t period = m_handOff.m_frameRate / rounds;
    counter = counter < period ? counter + 1 : 0;
    return false;
}

std::optional<FaceMotion> FaceThread::SearchFrame() {
    IMFSample* sample = m_handOff.m_pInSample.Get();
    DbgPrintAs(kThreadName, "pInSample %p\n\n", sample);
    const BufferLock frame = LockFrame(*sample, {kThreadName});
    if (!frame) {
        return std::nullopt;
    }
    DbgPrintAs(kThreadName, "pOutPin %p, pInSample %p, pInBuffer %p, buffer length %d\n\n", this, sample,
               frame.Data().data(), static_cast<int>(frame.Data().size()));
    const bool wantsFaceList = m_services.State().m_bEnableFaceTracking || m_handOff.m_bBlurActive;
    return m_steering.Search({frame.Data(), m_handOff.frameSize, m_handOff.mIR_Flag, wantsFaceList});
}

void FaceThread::SteerExposure(FaceMotion change, Progress& progress) {
    if (change == FaceMotion::None) {
        progress.misses = std::min(progress.misses + 1, kMissesUntilWholeFrame);
    } else if (change == FaceMotion::Held) {
        progress.misses = 0;
    }

    if (change == FaceMotion::Moved && !m_services.State().m_bIsPhotoMode) {
        const FaceBox face = CurrentRegion();
        DbgPrintAs(kThreadName, "ROIControl from UWP, (%d, %d), (%d, %d)\n", face.top, face.left, face.bottom,
                   face.right);
        m_steering.SendCurrentRegion();
        progress.regionSent = true;
        progress.misses = 0;
    } else if (progress.regionSent && progress.misses == kMissesUntilWholeFrame) {
        progress.regionSent = false;
        SetROIMax();
    }
}

void FaceThread::EndPass() {
    const Event& ready = m_handOff.m_hFaceDetectSampleReady;
    const bool wasReset = ready.Reset();
    DbgPrintAs(kThreadName, "pOutPin->m_hFaceDetectSampleReady %p, bResult %d\n", ready.Get(), wasReset);
    m_handOff.m_bIsProcessed = false;
    DbgPrintAs(kThreadName, "pOutPin->m_bIsProcessed %d\n", false);
}

}  // namespace cvdmft
