#pragma once

#include <atomic>
#include <cstdint>
#include <set>

#include "framepath/chain_driver.h"
#include "framepath/cover_mode_thread.h"
#include "framepath/frame_pacer.h"
#include "framepath/frame_stop_watch.h"
#include "framepath/row_packer.h"

namespace cvdmft {

// What an output pin does to a frame between taking and queueing it: pacing, conversion and the processor chain. It
// also owns the threads that frames start. Calls are made under the pin's lock, which those threads never take.
//
// A frame that leaves is in the output type's format. Privacy is decided once for each frame, and a frame for which
// it was decided leaves as the privacy picture or not at all. So does one that entered the decoder under privacy.
class FrameRoad {
public:
    FrameRoad(IStreamServices& services, const ProcessorChain& chain);

    // Before the first frame, and at every change.
    void SetTypes(IMFMediaType* inputType, IMFMediaType* outputType, bool photoPin);

    // For a frame on its way to the system decoder.
    void InspectEncodedFrame(IMFSample& sample);
    // May replace the sample. S_OK if it is to be queued, else DMFT_E_FRAME_DROPPED.
    HRESULT Carry(ComPtr<IMFSample>& sample, uint32_t irFlag, FrameSource source);
    // Of the last frame that was carried: false if it became the privacy picture.
    bool WasLive() const { return m_wasLive; }

    // These two need no lock. After the second the road hides every decoded frame until the pin has been flushed.
    bool IsPrivacyDemanded() const;
    bool HasPrivacyEndedBehindDecoder() const { return m_decodingUnderPrivacy && !IsPrivacyDemanded(); }
    // Once the decoder and the queues hold no frame: lets go of the earlier ones.
    void NoteFlush();

    void StopFrameStopDetectThread() { m_frameStopWatch.StopFrameStopDetectThread(); }
    void StopPrivacyThread();
    void StopFaceDetectThread() { m_faces.StopFaceDetectThread(); }

    WorkBuffers& Work() { return m_work; }

private:
    struct Frame {
        const char* Road() const { return RoadName(source); }

        ComPtr<IMFSample>& sample;
        uint32_t irFlag;
        FrameSource source;
        FrameFormat format;  // Of the sample as it arrived.
    };

    // Lets go of every buffer that has held a live frame for the client.
    void ForgetFrames();
    void NoteArrival(const Frame& frame);
    void StartWatchThreads(const Frame& frame);
    bool DecidePrivacy(FrameSource source);
    HRESULT ShowPrivacyPicture(Frame& frame);
    HRESULT ShowLivePicture(Frame& frame, bool anyProcessor);
    HRESULT ConvertThroughChain(Frame& frame);
    HRESULT ConvertDirectly(Frame& frame, bool wantsFaces);
    HRESULT RunChain(Frame& frame, bool privacy);
    HRESULT RepeatLastFrame(Frame& frame);

    IStreamServices& m_services;
    const ProcessorChain& m_chain;

    ComPtr<IMFMediaType> m_outputType;
    FrameFormat m_input;
    FrameFormat m_output;
    bool m_photoPin = false;
    bool m_wasLive = false;
    std::atomic<bool> m_decodingUnderPrivacy = false;

    // The threads that have brought frames, less those that had ended when the latest new one came.
    std::set<DWORD> m_threadIds;
    FramePacer m_pacer;
    WorkBuffers m_work;
    RestartMarkers m_markers;
    FrameConverter m_converter;
    RowPacker m_packer;
    // The last live frame, unless it left in the buffer it came in: the camera or decoder needs that one back.
    // Not on a photo pin, where it may be from long ago.
    ComPtr<IMFMediaBuffer> m_lastGoodFrame;

    FaceHandOff m_handOff;
    FaceThread m_faces;
    CoverModeThread m_coverMode;
    FrameStopWatch m_frameStopWatch;
    ChainDriver m_driver;
};

}  // namespace cvdmft
