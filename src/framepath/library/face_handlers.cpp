/*
 * Takes the results of two asynchronous Windows operations, creating a face detector and detecting
 * faces, and stores them in a shared AsyncFaceSearch. Both factories use one handler template and
 * differ only in the step they give it. On completion the handler fetches the result, lets the
 * step store it, and signals the event last.
 */
#include "framepath/library/face_handlers.h"

#include <functional>
#include <utility>

#include "framepath/face_detector.h"
#include "util/com_object.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// IAgileObject marks the handler as callable from any apartment without a proxy.
template <typename Result>
class CompletionHandler final : public ComObject<IAsyncOperationCompletedHandler<Result>, IAgileObject> {
public:
    // The result is null if the operation has failed.
    using Step = std::function<HRESULT(AsyncFaceSearch&, Result*)>;

    CompletionHandler(std::shared_ptr<AsyncFaceSearch> search, Step step)
        : m_search(std::move(search)), m_step(std::move(step)) {}

    // The step also runs after a failure, with a null result, so that it can clear what an earlier
    // search left. `done` must be set after it: a waiter reads the members without a lock.
    STDMETHODIMP Invoke(IAsyncOperation<Result>* operation, AsyncStatus status) override {
        ComPtr<Result> result;
        if (operation && status == Completed) {
            operation->GetResults(result.Put());
        }
        const HRESULT hr = ExceptionBoundary([&] { return m_step(*m_search, result.Get()); });
        m_search->done.Set();
        return hr;
    }

private:
    // Shared ownership: the search lives on until the handler is released, even if whoever started
    // it has let go.
    const std::shared_ptr<AsyncFaceSearch> m_search;
    const Step m_step;
};

// A failed creation stores null and still gives S_OK, so an empty detector is the sign of failure.
HRESULT KeepDetector(AsyncFaceSearch& search, IFaceDetector* detector) {
    DbgPrint("<DMFT>UWP_FaceDetect process 1\n");
    search.detector = detector;
    return S_OK;
}

// The old list goes first, so a failed detection leaves no faces rather than those of the last
// search.
HRESULT KeepFaces(AsyncFaceSearch& search, IDetectedFaces* found, FrameSize bitmapSize) {
    DbgPrint("<DMFT>UWP_FaceDetect process 2\n");
    search.faces.clear();
    const HRESULT hr = found ? ReadFaceBoxes(*found, bitmapSize, search.faces) : S_OK;
    DbgPrint("<DMFT> 2 UWP_FaceDetect found %d faces\n", static_cast<int>(search.faces.size()));
    for (int index = 0; const FaceBox& face : search.faces) {
        DbgPrintAs("COutPin::UWP_FaceDetect", "detected face ROI :  %d (%d, %d, %d, %d) \n\n", index, face.top,
                   face.left, face.bottom, face.right);
        search.region = face;
        ++index;
    }
    return hr;
}

}  // namespace

ComPtr<IAsyncOperationCompletedHandler<IFaceDetector>> MakeCreationHandler(std::shared_ptr<AsyncFaceSearch> search) {
    return MakeCom<CompletionHandler<IFaceDetector>>(std::move(search), KeepDetector);
}

// The size is captured by value, because the step runs after this function has returned.
ComPtr<IAsyncOperationCompletedHandler<IDetectedFaces>> MakeDetectionHandler(std::shared_ptr<AsyncFaceSearch> search,
                                                                             FrameSize bitmapSize) {
    return MakeCom<CompletionHandler<IDetectedFaces>>(
        std::move(search),
        [bitmapSize](AsyncFaceSearch& into, IDetectedFaces* found) { return KeepFaces(into, found, bitmapSize); });
}

}  // namespace cvdmft
