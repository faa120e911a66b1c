// Completion handlers for a face search that nobody waits in. Windows calls them on a thread of its own, at any
// time: they own all that they touch, and count among the objects that keep the module loaded.
#pragma once

#include <memory>
#include <vector>

#include "platform/winrt.h"
#include "util/com_ptr.h"
#include "util/face_box.h"
#include "util/frame_size.h"
#include "util/handle.h"

namespace cvdmft {

// A handler fills its members and then sets `done`, also after a failure. Read them only once it is set.
struct AsyncFaceSearch {
    ComPtr<IFaceDetector> detector;
    FaceBox region;              // The last face found; as it was without one.
    std::vector<FaceBox> faces;  // In the bitmap's pixels, like the region.
    Event done{Event::Kind::AutoReset};
};

ComPtr<IAsyncOperationCompletedHandler<IFaceDetector>> MakeCreationHandler(std::shared_ptr<AsyncFaceSearch> search);
ComPtr<IAsyncOperationCompletedHandler<IDetectedFaces>> MakeDetectionHandler(std::shared_ptr<AsyncFaceSearch> search,
                                                                             FrameSize bitmapSize);

}  // namespace cvdmft
