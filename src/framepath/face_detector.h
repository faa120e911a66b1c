// Windows' own face detector. The calling thread must be in the multithreaded apartment.
#pragma once

#include <vector>

#include "imaging/frame.h"
#include "util/com_ptr.h"
#include "util/face_box.h"

struct IDetectedFace;
struct IFaceDetector;
struct ISoftwareBitmap;
template <typename Result>
struct IAsyncOperation;
template <typename Element>
struct IVector;

namespace cvdmft {

// Belongs to one thread at a time.
class FaceDetector {
public:
    // A wait for the detector ends with E_ABORT as soon as `stopEvent` is set.
    explicit FaceDetector(HANDLE stopEvent) : m_stopEvent(stopEvent) {}

    // Search a YUY2 frame and give boxes in its pixels. A failure finds no face. `region` becomes the last face
    // found, and stays as it is without one.
    HRESULT UWP_FaceDetect(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces);
    HRESULT UWP_FaceDetect(ConstBytes frame, FrameSize size, FaceBox& region);

private:
    HRESULT winrt_FaceDetect(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces);
    HRESULT Search(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces) const;

    HANDLE m_stopEvent;
    WorkBuffer m_scaledFrame;
};

// The steps of a search.
HRESULT BeginCreateDetector(ComPtr<IAsyncOperation<IFaceDetector>>& operation);
HRESULT MakeGrayBitmap(ConstBytes yuy2, FrameSize size, ComPtr<ISoftwareBitmap>& gray);
// Appends the boxes, cut to a bitmap of `size`.
HRESULT ReadFaceBoxes(IVector<IDetectedFace>& found, FrameSize size, std::vector<FaceBox>& faces);

}  // namespace cvdmft
