#include "framepath/face_hand_off.h"

#include <new>

#include "util/buffer_lock.h"
#include "util/trace.h"

namespace cvdmft {

FaceHandOff::FaceHandOff() {
    if (!m_hFaceDetectSampleReady) {
        DbgPrintAs("COutPin::COutPin", "Create FaceDetectSampleReady Event Fail, LastError %d\n\n", GetLastError());
    }
    if (FAILED(MFCreateSample(m_pInSample.Put()))) {
        throw std::bad_alloc();
    }
}

IMFMediaBuffer* FaceHandOff::Fill(ConstBytes frame, FrameSize size, uint32_t irFlag) {
    m_pInSample->RemoveAllBuffers();
    BufferLock copy(m_pool.TakeMemoryBuffer(static_cast<DWORD>(frame.size())).Get());
    if (!copy || FAILED(m_pInSample->AddBuffer(copy.Buffer()))) {
        return nullptr;
    }
    CopyBytes(frame, copy.Room());
    copy.SetLength(frame.size());
    frameSize = size;
    mIR_Flag = irFlag;
    return copy.Buffer();
}

void FaceHandOff::Publish() {
    m_bIsProcessed = true;
    m_hFaceDetectSampleReady.Set();
}

void FaceHandOff::Discard() {
    m_hFaceDetectSampleReady.Reset();
    m_bIsProcessed = false;
    m_pInSample->RemoveAllBuffers();
    m_pool.Clear();
}

}  // namespace cvdmft
