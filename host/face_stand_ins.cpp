#include "host/face_stand_ins.h"

#include <memory>
#include <mutex>
#include <string_view>

#include "host/monitor.h"
#include "host/patch.h"
#include "host/slot_object.h"
#include "host/stand_ins.h"
#include "platform/winrt.h"

namespace cvdmft::host {
namespace {

using Object = ComPtr<SlotObject>;
using Pixels = std::vector<uint8_t>;

constexpr int32_t kGray8 = 62;
constexpr int32_t kYuy2 = 107;

struct Bitmap {
    int32_t format;
    FrameSize size;
    Pixels bytes;
};

std::atomic<DetectorMode> g_mode;
std::atomic<int> g_searches;
std::atomic<int> g_cancelledSearches;

Monitor g_searchMutex;
FaceSearch g_latestSearch;

HRESULT Give(const Object& object, SlotObject** out) {
    object.CopyTo(out);
    return S_OK;
}

template <typename Content>
Object Holding(const IID& iid, Content content) {
    Object object = SlotObject::Make(iid);
    object->content = std::move(content);
    return object;
}

template <typename Content>
const Content* ContentOf(SlotObject* object) {
    return object ? std::any_cast<Content>(&object->content) : nullptr;
}

// Like a real operation it is not done when first asked, and has no result before it is. Only a search obeys the mode.
Object MakeOperation(const IID& iid, const IID& handlerIid, const Object& result, bool isSearch) {
    const auto status = std::make_shared<std::atomic<AsyncStatus>>(Started);
    const auto advance = [status, isSearch] {
        const DetectorMode mode = isSearch ? g_mode.load() : DetectorMode::Working;
        if (*status == Started && mode != DetectorMode::Busy) {
            *status = mode == DetectorMode::Working ? Completed : Error;
        }
    };

    const Object info = SlotObject::Make("00000036-0000-0000-C000-000000000046"_guid);
    info->Define<7>([status, advance](AsyncStatus* out) {
        *out = *status;
        advance();
        return S_OK;
    });
    info->Define<9>([status, isSearch] {
        *status = Canceled;
        g_cancelledSearches += isSearch ? 1 : 0;
        return S_OK;
    });

    Object operation = SlotObject::Make(iid);
    operation->AddInterface(info);
    operation->Define<6>([status, advance, handlerIid, self = operation.Get()](IUnknown* given) {
        ComPtr<IAsyncOperationCompletedHandler<IUnknown>> handler;
        const HRESULT hr = given->QueryInterface(handlerIid, reinterpret_cast<void**>(handler.Put()));
        advance();
        if (handler && *status != Started) {
            handler->Invoke(reinterpret_cast<IAsyncOperation<IUnknown>*>(self), *status);
        }
        return hr;
    });
    operation->Define<8>(
        [status, result](SlotObject** out) { return *status == Completed ? Give(result, out) : E_FAIL; });
    return operation;
}

Object MakeFace(const FaceBox& face, FrameSize view, FrameSize bitmap) {
    const auto scale = [](int32_t value, int to, int from) {
        return static_cast<UINT32>(std::clamp<int64_t>(int64_t{value} * to / from, 0, to));
    };
    const UINT32 x = scale(face.left, bitmap.width, view.width);
    const UINT32 y = scale(face.top, bitmap.height, view.height);
    const std::array<UINT32, 4> bounds{x, y, scale(face.right, bitmap.width, view.width) - x,
                                       scale(face.bottom, bitmap.height, view.height) - y};
    Object object = SlotObject::Make("8200D454-66BC-34DF-9410-E89400195414"_guid);
    object->Define<6>([bounds](std::array<UINT32, 4>* out) {
        *out = bounds;
        return S_OK;
    });
    return object;
}

Object MakeFaceList(FrameSize bitmap) {
    Object list = SlotObject::Make("0DFD8E09-73F2-505C-A796-A8F031B4EDE0"_guid);
    const View view = CurrentView();
    list->Define<6>([view, bitmap](UINT32 index, SlotObject** out) {
        return index < view.faces.size() ? Give(MakeFace(view.faces[index], view.size, bitmap), out) : E_INVALIDARG;
    });
    list->Define<7>([view](UINT32* size) {
        *size = static_cast<UINT32>(view.faces.size());
        return S_OK;
    });
    return list;
}

HRESULT DetectFaces(SlotObject* given, SlotObject** out) {
    const Bitmap* bitmap = ContentOf<Bitmap>(given);
    if (!bitmap || bitmap->format != kGray8) {
        return E_INVALIDARG;
    }
    const Object faces = MakeFaceList(bitmap->size);
    const std::lock_guard lock(g_searchMutex);
    g_latestSearch = {bitmap->size, bitmap->bytes};
    ++g_searches;
    return Give(MakeOperation("37F1D7DC-A1A4-5A94-B33B-74205A65A1ED"_guid, "B0A53153-2015-58B3-9DD0-BDF291B856B2"_guid,
                              faces, true),
                out);
}

Object MakeDetectorStatics() {
    Object statics = SlotObject::Make("BC042D67-9047-33F6-881B-6746C1B218B8"_guid);
    statics->Define<6>([](SlotObject** out) {
        const Object detector = SlotObject::Make("16B672DC-FE6F-3117-8D95-C3F04D51630C"_guid);
        detector->Define<6>(DetectFaces);
        return Give(MakeOperation("C0141CD2-7A65-514C-BFC4-B49E991F03EB"_guid,
                                  "3224AEC6-E785-5066-976F-79DD081B75A9"_guid, detector, false),
                    out);
    });
    return statics;
}

Object MakeBitmapStatics() {
    static constexpr IID kBitmap = "689E0708-7EEF-483F-963F-DA938818E073"_guid;
    Object statics = SlotObject::Make("DF0385DB-672F-4A9D-806E-C2442F343E86"_guid);
    statics->Define<7>([](SlotObject* given, int32_t format, SlotObject** out) {
        const Bitmap* source = ContentOf<Bitmap>(given);
        if (!source || source->format != kYuy2 || format != kGray8) {
            return E_INVALIDARG;
        }
        Pixels luma(source->size.Pixels());
        for (size_t index = 0; index < luma.size(); ++index) {
            luma[index] = source->bytes[index * 2];
        }
        return Give(Holding(kBitmap, Bitmap{kGray8, source->size, std::move(luma)}), out);
    });
    statics->Define<9>([](SlotObject* buffer, int32_t format, int32_t width, int32_t height, SlotObject** out) {
        const Pixels* bytes = ContentOf<Pixels>(buffer);
        const FrameSize size{width, height};
        if (!bytes || format != kYuy2 || !size.IsValidYuy2() || bytes->size() < size.Yuy2Length()) {
            return E_INVALIDARG;
        }
        return Give(Holding(kBitmap, Bitmap{kYuy2, size, *bytes}), out);
    });
    return statics;
}

Object MakeWriterFactory() {
    Object factory = SlotObject::Make("00000035-0000-0000-C000-000000000046"_guid);
    factory->Define<6>([](SlotObject** out) {
        const Object writer = SlotObject::Make("64B89265-D341-4922-B38A-DD4AF8808C4E"_guid);
        const auto written = std::make_shared<Pixels>();
        writer->Define<12>([written](UINT32 count, const uint8_t* bytes) {
            written->insert(written->end(), bytes, bytes + count);
            return S_OK;
        });
        writer->Define<31>([written](SlotObject** buffer) {
            return Give(Holding("905A0FE0-BC53-11DF-8C49-001E4FC686DA"_guid, std::exchange(*written, {})), buffer);
        });
        return Give(writer, out);
    });
    return factory;
}

constexpr std::wstring_view kDetectorClass = L"Windows.Media.FaceAnalysis.FaceDetector";
constexpr std::pair<std::wstring_view, Object (*)()> kClasses[] = {
    {kDetectorClass, MakeDetectorStatics},
    {L"Windows.Graphics.Imaging.SoftwareBitmap", MakeBitmapStatics},
    {L"Windows.Storage.Streams.DataWriter", MakeWriterFactory},
};

HRESULT WINAPI GetFactory(HSTRING className, REFIID iid, void** out) {
    const std::wstring_view wanted = WindowsGetStringRawBuffer(className, nullptr);
    for (const auto& [name, make] : kClasses) {
        if (name == wanted && (name != kDetectorClass || g_mode != DetectorMode::Missing)) {
            return reinterpret_cast<IUnknown*>(make().Get())->QueryInterface(iid, out);
        }
    }
    return REGDB_E_CLASSNOTREG;
}

HRESULT WINAPI Activate(HSTRING className, IInspectable** instance) {
    ComPtr<IActivationFactory> factory;
    const HRESULT hr = GetFactory(className, IID_PPV_ARGS(factory.Put()));
    return FAILED(hr) ? hr : factory->ActivateInstance(instance);
}

}  // namespace

// Wine's own activation would find classes in the registry, but it leaks a key each time.
void InstallFaceStandIns(HMODULE module) {
    SetDetectorMode(DetectorMode::Working);
    g_searches = 0;
    g_cancelledSearches = 0;
    const std::lock_guard lock(g_searchMutex);
    g_latestSearch = {};
    REPLACE_IMPORT(module, RoGetActivationFactory, GetFactory);
    REPLACE_IMPORT(module, RoActivateInstance, Activate);
}

void SetDetectorMode(DetectorMode mode) {
    g_mode = mode;
}

FaceSearch LatestFaceSearch() {
    const std::lock_guard lock(g_searchMutex);
    return g_latestSearch;
}

int FaceSearches() {
    return g_searches;
}

int CancelledFaceSearches() {
    return g_cancelledSearches;
}

int LiveRuntimeObjects() {
    return SlotObject::LiveObjects();
}

}  // namespace cvdmft::host
