#pragma once

#include <atomic>
#include <cstdint>

#include "imaging/frame.h"
#include "util/buffer_pool.h"
#include "util/handle.h"

namespace cvdmft {

// What a pin's frame road shares with its face thread, without a lock. The road fills the frame only while
// `m_bIsProcessed` is false; the thread resets the event and then clears the flag when it is done with the frame.
struct FaceHandOff {
    FaceHandOff();

    // For the road: copies a YUY2 frame into the sample. Gives its buffer, or null if there is no memory.
    IMFMediaBuffer* Fill(ConstBytes frame, FrameSize size, uint32_t irFlag);
    // For the road: passes the filled frame to the thread.
    void Publish();
    // For the road, while there is no thread: lets go of the last frame, searched or not.
    void Discard();

    ComPtr<IMFSample> m_pInSample;
    std::atomic<FrameSize> frameSize;
    uint32_t mIR_Flag = 0;
    std::atomic<bool> m_bIsProcessed = false;
    Event m_hFaceDetectSampleReady{Event::Kind::ManualReset};

    // Of the latest frame on the road, handed over or not.
    std::atomic<uint32_t> m_frameRate = 0;
    std::atomic<bool> m_bBlurActive = false;

private:
    BufferPool m_pool;
};

}  // namespace cvdmft
