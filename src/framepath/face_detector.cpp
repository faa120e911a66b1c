#include "framepath/face_detector.h"

#include <algorithm>
#include <string_view>

#include "imaging/resize.h"
#include "platform/winrt.h"
#include "util/result.h"

namespace cvdmft {
namespace {

constexpr char kScope[] = "COutPin::UWP_FaceDetect";
constexpr int kMaxSearchWidth = 800;
constexpr DWORD kStatusPollMs = 4;

// A class name as the runtime wants it. It borrows the text, which ends in a null.
class ClassName {
public:
    explicit ClassName(std::wstring_view text) {
        WindowsCreateStringReference(text.data(), static_cast<UINT32>(text.size()), &m_header, &m_string);
    }

    ClassName(const ClassName&) = delete;
    ClassName& operator=(const ClassName&) = delete;

    operator HSTRING() const { return m_string; }

private:
    HSTRING_HEADER m_header{};
    HSTRING m_string = nullptr;
};

// Asks for the status rather than leave a completion handler with the operation: one that is given up may finish
// after this module is unloaded, and must then have nothing of ours to call.
template <typename Result>
HRESULT Await(IAsyncOperation<Result>& operation, HANDLE stopEvent, ComPtr<Result>& result) {
    const ComPtr<IAsyncInfo> info = Query<IAsyncInfo>(&operation);
    RETURN_IF_NULL(info, E_NOINTERFACE);
    for (;;) {
        AsyncStatus status = Started;
        RETURN_IF_FAILED(info->get_Status(&status));
        if (status != Started) {
            break;
        }
        if (WaitForSingleObject(stopEvent, kStatusPollMs) != WAIT_TIMEOUT) {
            info->Cancel();
            return E_ABORT;
        }
    }
    RETURN_IF_FAILED(operation.GetResults(result.Put()));
    RETURN_IF_NULL(result, E_POINTER);
    return S_OK;
}

HRESULT CopyToRuntimeBuffer(ConstBytes bytes, ComPtr<IBuffer>& buffer) {
    ComPtr<IInspectable> instance;
    RETURN_IF_FAILED(RoActivateInstance(ClassName(RuntimeClass_DataWriter), instance.Put()));
    const ComPtr<IDataWriter> writer = Query<IDataWriter>(instance.Get());
    RETURN_IF_NULL(writer, E_NOINTERFACE);
    RETURN_IF_FAILED(writer->WriteBytes(static_cast<UINT32>(bytes.size()), bytes.data()));
    return writer->DetachBuffer(buffer.Put());
}

void TraceFace(int first, int second, int third, int fourth) {
    DbgPrintAs("winrt_FaceDetect", "detected face ROI : (%d, %d, %d, %d) \n\n", first, second, third, fourth);
}

}  // namespace

HRESULT BeginCreateDetector(ComPtr<IAsyncOperation<IFaceDetector>>& operation) {
    ComPtr<IFaceDetectorStatics> statics;
    RETURN_IF_FAILED(RoGetActivationFactory(ClassName(RuntimeClass_FaceDetector), IID_PPV_ARGS(statics.Put())));
    return statics->CreateAsync(operation.Put());
}

HRESULT MakeGrayBitmap(ConstBytes yuy2, FrameSize size, ComPtr<ISoftwareBitmap>& gray) {
    if (!HoldsYuy2(yuy2, size)) {
        RETURN_FAILURE(E_INVALIDARG);
    }
    ComPtr<IBuffer> buffer;
    RETURN_IF_FAILED(CopyToRuntimeBuffer(yuy2.first(size.Yuy2Length()), buffer));
    ComPtr<ISoftwareBitmapStatics> statics;
    RETURN_IF_FAILED(RoGetActivationFactory(ClassName(RuntimeClass_SoftwareBitmap), IID_PPV_ARGS(statics.Put())));
    ComPtr<ISoftwareBitmap> colour;
    RETURN_IF_FAILED(
        statics->CreateCopyFromBuffer(buffer.Get(), BitmapPixelFormat::Yuy2, size.width, size.height, colour.Put()));
    return statics->Convert(colour.Get(), BitmapPixelFormat::Gray8, gray.Put());
}

HRESULT ReadFaceBoxes(IDetectedFaces& found, FrameSize size, std::vector<FaceBox>& faces) {
    const auto cut = [](int64_t position, int side) { return static_cast<int32_t>(std::min<int64_t>(position, side)); };
    UINT32 count = 0;
    RETURN_IF_FAILED(found.get_Size(&count));
    for (UINT32 index = 0; index < count; ++index) {
        ComPtr<IDetectedFace> face;
        RETURN_IF_FAILED(found.GetAt(index, face.Put()));
        BitmapBounds box{};
        RETURN_IF_FAILED(face->get_FaceBox(&box));
        faces.push_back({cut(box.X, size.width), cut(box.Y, size.height), cut(int64_t{box.X} + box.Width, size.width),
                         cut(int64_t{box.Y} + box.Height, size.height)});
    }
    return S_OK;
}

HRESULT FaceDetector::UWP_FaceDetect(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces) {
    const TraceScope trace(kScope);
    const HRESULT hr = winrt_FaceDetect(frame, size, faces);
    for (const FaceBox& face : faces) {
        TraceFace(face.left, face.top, face.right, face.bottom);
    }
    return hr;
}

HRESULT FaceDetector::UWP_FaceDetect(ConstBytes frame, FrameSize size, FaceBox& region) {
    const TraceScope trace(kScope);
    std::vector<FaceBox> faces;
    const HRESULT hr = winrt_FaceDetect(frame, size, faces);
    for (const FaceBox& face : faces) {
        TraceFace(face.top, face.left, face.bottom, face.right);
        region = face;
    }
    return hr;
}

HRESULT FaceDetector::winrt_FaceDetect(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces) {
    faces.clear();
    float scale = 1;
    FrameSize searched = size;
    if (size.width > kMaxSearchWidth) {
        scale = static_cast<float>(kMaxSearchWidth) / static_cast<float>(size.width);
        searched = {kMaxSearchWidth, static_cast<int>(static_cast<float>(size.height) * scale)};
        const Bytes scaled = m_scaledFrame.Take(searched.Yuy2Length());
        if (!CropResizeYUY2(frame, size, scaled, searched)) {
            return E_INVALIDARG;
        }
        frame = scaled;
    }

    const HRESULT hr = Search(frame, searched, faces);
    if (FAILED(hr)) {
        faces.clear();
    }
    const auto unscale = [scale](int32_t value) { return static_cast<int32_t>(static_cast<float>(value) / scale); };
    for (FaceBox& face : faces) {
        face = {unscale(face.left), unscale(face.top), unscale(face.right), unscale(face.bottom)};
    }
    return hr;
}

HRESULT FaceDetector::Search(ConstBytes frame, FrameSize size, std::vector<FaceBox>& faces) const {
    ComPtr<IAsyncOperation<IFaceDetector>> creation;
    RETURN_IF_FAILED(BeginCreateDetector(creation));
    ComPtr<IFaceDetector> detector;
    RETURN_IF_FAILED(Await(*creation, m_stopEvent, detector));

    ComPtr<ISoftwareBitmap> bitmap;
    RETURN_IF_FAILED(MakeGrayBitmap(frame, size, bitmap));
    ComPtr<IAsyncOperation<IDetectedFaces>> detection;
    RETURN_IF_FAILED(detector->DetectFacesAsync(bitmap.Get(), detection.Put()));
    ComPtr<IDetectedFaces> found;
    RETURN_IF_FAILED(Await(*detection, m_stopEvent, found));
    return ReadFaceBoxes(*found, size, faces);
}

}  // namespace cvdmft
