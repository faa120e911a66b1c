#pragma once

#include <optional>
#include <vector>

#include "framepath/face_detector.h"
#include "framepath/processor_chain.h"
#include "processors/stream_services.h"
#include "util/handle.h"

namespace cvdmft {

// The values appear in the trace.
enum class FaceMotion : uint32_t { None = 0, Moved = 1, Held = 2 };

// None for an empty or an equal region; Held while the overlap covers 80 percent of both. A region that does not
// overlap the current one at all has moved too: the exposure must follow a face to where it has gone at once, rather
// than count misses while the face is in view.
FaceMotion CompareRectRegion(const FaceBox& current, const FaceBox& latest);

// Turns the faces in one pin's frames into the transform's face state and the camera's exposure region.
class FaceSteering {
public:
    struct Frame {
        ConstBytes yuy2;
        FrameSize size;
        uint32_t irFlag = 0;
        bool wantsFaceList = false;  // Otherwise only the exposure follows the face.
    };

    // `caller` is the name in the trace. Setting `stopEvent` ends a wait for the detector.
    FaceSteering(IStreamServices& services, const ProcessorChain& chain, HANDLE stopEvent, const char* caller);

    // For one thread at a time. Gives nothing, and changes nothing, for an IR frame and after a stop.
    std::optional<FaceMotion> Search(const Frame& frame);

    // Any thread may call these three.
    FaceBox CurrentRegion() const;
    void SendCurrentRegion();
    // Sends all of a frame of this size as the region, and forgets the face.
    void SetROIMax(FrameSize size);

private:
    std::optional<FaceMotion> SearchForList(const Frame& frame, bool allowed);
    std::optional<FaceMotion> SearchForRegion(const Frame& frame);
    // Under the face state's lock.
    FaceMotion AdoptLatestRegion();

    IStreamServices& m_services;
    const ProcessorChain& m_chain;
    const char* m_caller;
    FaceDetector m_detector;
    std::vector<FaceBox> m_found;
    Event m_hFaceEvent{Event::Kind::AutoReset};

    FaceBox m_curROICoordinate;  // Guarded by the face state's lock, which the frame road must never wait long for.
    CriticalSection m_sendLock;  // Keeps the camera's requests in order, and guards the member below.
    RoiRecord m_maxRegion;
};

}  // namespace cvdmft
