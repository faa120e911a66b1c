#pragma once

#include <cstdint>

#include "framepath/face_thread.h"
#include "framepath/frame_converter.h"
#include "framepath/processor_chain.h"
#include "processors/stream_services.h"

namespace cvdmft {

// What the road has settled about a frame before the chain sees it.
struct ChainFrame {
    IMFMediaType* outputType = nullptr;
    uint32_t irFlag = 0;
    int64_t m_avgFrameInterval = 0;
    bool m_bPrivacyActive = false;
};

// Runs a pin's processors over a frame, after telling the denoiser the frame rate and showing the frame to the face
// thread. Under the pin's lock.
class ChainDriver {
public:
    ChainDriver(IStreamServices& services, const ProcessorChain& chain, FaceHandOff& handOff, FaceThread& faces,
                WorkBuffers& work)
        : m_services(services), m_chain(chain), m_handOff(handOff), m_faces(faces), m_work(work) {}

    // The first question for each frame: it also reads the stored switch of the face-driven exposure anew.
    bool AnyProcessorEnabled();
    // Whether a frame that no processor wants is still to be searched for faces.
    bool WantsFacesWithoutChain();

    // Takes YUY2 of the output's size or, under privacy, anything. DMFT_E_FRAME_DROPPED if a processor says so, and
    // if the privacy picture could not be made.
    HRESULT DoGlobalTransform(ComPtr<IMFSample>& sample, const ChainFrame& frame);
    // Only shows the frame to the face thread.
    HRESULT DoTransform(IMFSample& sample, FrameFormat format, uint32_t irFlag, bool photoPin);

private:
    bool EnableFaceAE();
    void SendDenoiseControl(const ChainFrame& frame);
    void FeedFaceThread(IMFSample& sample, const ChainFrame& frame);
    HRESULT HandOverAsYuy2(IMFSample& sample, FrameFormat format, uint32_t irFlag);
    ConstBytes DecodeForFaces(ConstBytes jpeg, FrameSize size);
    void EndFaceThreadInPhotoMode(const char* function, DWORD milliseconds);

    IStreamServices& m_services;
    const ProcessorChain& m_chain;
    FaceHandOff& m_handOff;
    FaceThread& m_faces;
    WorkBuffers& m_work;
    FrameSize m_pTransformFrameSize;  // Of the frames handed to the face thread here, for the trace.
};

}  // namespace cvdmft
