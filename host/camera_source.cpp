#include "host/camera_source.h"

#include <algorithm>

#include "host/camera_driver.h"
#include "host/check.h"
#include "host/idle_transform.h"
#include "pins/forwarded_attributes.h"
#include "platform/device_transform.h"
#include "util/media_types.h"

namespace cvdmft::host {
namespace {

ComPtr<IMFAttributes> MakeAttributes() {
    ComPtr<IMFAttributes> attributes;
    Check(MFCreateAttributes(attributes.Put(), 4), "MFCreateAttributes");
    return attributes;
}

Request RecordOf(std::string_view call, const KsRequest& request) {
    Request record{.call = call, .data = {request.Bytes().begin(), request.Bytes().end()}};
    // Like a driver, read no header that the caller has not given whole.
    if (!request.property || request.propertyLength < sizeof(KSPROPERTY)) {
        return record;
    }
    record.control = {request.property->Set, request.property->Id};
    record.operation = request.property->Flags & ~KSPROPERTY_TYPE_TOPOLOGY;
    if (request.IsSet() && request.Has(KSPROPERTY_TYPE_TOPOLOGY)) {
        std::copy_n(record.data.begin(), std::min(record.data.size(), sizeof(record.value)),
                    reinterpret_cast<uint8_t*>(&record.value));
    } else if (const auto* classic = request.Payload<KSPROPERTY_CAMERACONTROL_S>(32); classic && request.IsSet()) {
        record.value = classic->Value;
        record.flags = classic->Flags;
    }
    return record;
}

// The IKsControl of the source and of each stream. The camera has properties, but no methods or events.
template <typename Base>
class KsFace : public Base {
public:
    template <typename... Args>
    KsFace(Camera& camera, std::string_view propertyCall, Args... args)
        : Base(args...), m_camera(camera), m_propertyCall(propertyCall) {}

    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG length, void* data, ULONG room, ULONG* returned) override {
        const KsRequest request{property, length, data, room, returned};
        return m_camera.Serve(
            RecordOf(m_propertyCall, request), [&] { return m_camera.AnswerProperty(request); }, request);
    }
    STDMETHODIMP KsMethod(PKSMETHOD method, ULONG length, void* data, ULONG room, ULONG* returned) override {
        return Refuse("KsMethod", {method, length, data, room, returned});
    }
    STDMETHODIMP KsEvent(PKSEVENT event, ULONG length, void* data, ULONG room, ULONG* returned) override {
        return Refuse("KsEvent", {event, length, data, room, returned});
    }

protected:
    Camera& m_camera;

private:
    HRESULT Refuse(std::string_view call, const KsRequest& request) {
        return m_camera.Serve(
            RecordOf(call, request), [] { return kNoSuchSet; }, request);
    }

    std::string_view m_propertyCall;
};

class Stream final : public KsFace<ForwardedAttributes<IKsControl>> {
public:
    Stream(Camera& camera, const StreamModel& model)
        : KsFace(camera, "Stream::KsProperty", MakeAttributes().Get()), id(model.id), types(model.types) {
        const UINT32 video = camera.Model().isSensorCamera ? MFFrameSourceTypes_Infrared : MFFrameSourceTypes_Color;
        SetUINT32(MF_DEVICESTREAM_STREAM_ID, model.id);
        SetGUID(MF_DEVICESTREAM_STREAM_CATEGORY, model.category);
        SetUINT32(MF_DEVICESTREAM_ATTRIBUTE_FRAMESOURCE_TYPES,
                  IsPhotoCategory(model.category) ? MFFrameSourceTypes_Image : video);
    }

    const DWORD id;
    const std::vector<VideoType> types;
};

// The two classic interfaces have methods of the same names, so each needs a class of its own to override them.
template <typename Interface>
class ClassicFace : public Interface {
public:
    STDMETHODIMP GetRange(LONG id, LONG* minimum, LONG* maximum, LONG* step, LONG* usual, LONG* capabilities) override {
        const Request request{kCalls[0], ControlOf(id), KSPROPERTY_TYPE_BASICSUPPORT};
        return Owner().Serve(request, [&] {
            const CameraState state = Owner().State();
            const auto& controls = kIsProcAmp ? state.procAmpControls : state.cameraControls;
            if (!controls.contains(id)) {
                return kNoSuchControl;
            }
            const ClassicControl& control = controls.at(id);
            *minimum = control.minimum;
            *maximum = control.maximum;
            *step = control.step;
            *usual = control.defaultValue;
            *capabilities = static_cast<LONG>(control.capabilities);
            return S_OK;
        });
    }

    STDMETHODIMP Set(LONG id, LONG value, LONG flags) override {
        return Exchange(kCalls[1], KSPROPERTY_TYPE_SET, id, value, flags);
    }

    STDMETHODIMP Get(LONG id, LONG* value, LONG* flags) override {
        return Exchange(kCalls[2], KSPROPERTY_TYPE_GET, id, *value, *flags);
    }

private:
    static constexpr bool kIsProcAmp = std::is_same_v<Interface, IAMVideoProcAmp>;
    static constexpr std::array<std::string_view, 3> kCalls{
        kIsProcAmp ? "IAMVideoProcAmp::GetRange" : "IAMCameraControl::GetRange",
        kIsProcAmp ? "IAMVideoProcAmp::Set" : "IAMCameraControl::Set",
        kIsProcAmp ? "IAMVideoProcAmp::Get" : "IAMCameraControl::Get"};

    virtual Camera& Owner() = 0;

    static Control ControlOf(LONG id) { return kIsProcAmp ? ProcAmpControl(id) : CameraControl(id); }

    HRESULT Exchange(std::string_view call, ULONG operation, LONG id, LONG& value, LONG& flags) {
        OwnRequest<KSPROPERTY_CAMERACONTROL_S> own(ControlOf(id).set, id, operation);
        own.payload.Value = value;
        own.payload.Flags = flags;
        const KsRequest request = own.View();
        const HRESULT hr = Owner().Serve(
            RecordOf(call, request), [&] { return Owner().AnswerProperty(request); }, request);
        value = own.payload.Value;
        flags = static_cast<LONG>(own.payload.Flags);
        return hr;
    }
};

// What a camera's source does not do. The frames do not pass through it here: the frame server is given them.
class IdleSource : public IdleTransform<IKsControl, IKsTopologyInfo> {
public:
    STDMETHODIMP get_NumCategories(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP get_Category(DWORD, GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP get_NumConnections(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP get_ConnectionInfo(DWORD, KSTOPOLOGY_CONNECTION*) override { return E_NOTIMPL; }
    STDMETHODIMP get_NodeName(DWORD, WCHAR*, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP CreateNodeInstance(DWORD, REFIID, void**) override { return E_NOTIMPL; }
};

class Source final : public KsFace<IdleSource>,
                     public ClassicFace<IAMCameraControl>,
                     public ClassicFace<IAMVideoProcAmp> {
public:
    explicit Source(Camera& camera) : KsFace(camera, "KsProperty") {
        m_attributes->SetString(MFT_ENUM_HARDWARE_URL_Attribute, camera.Model().SymbolicLink().c_str());
        for (const StreamModel& stream : camera.Model().streams) {
            m_streams.push_back(MakeCom<Stream>(camera, stream));
        }
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (std::ranges::count(m_camera.Model().missingInterfaces, iid) != 0) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        if (iid == IID_IAMCameraControl) {
            *out = ComPtr<IAMCameraControl>(this).Detach();
        } else if (iid == IID_IAMVideoProcAmp) {
            *out = ComPtr<IAMVideoProcAmp>(this).Detach();
        } else {
            return IdleSource::QueryInterface(iid, out);
        }
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return IdleSource::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return IdleSource::Release(); }

    STDMETHODIMP GetAttributes(IMFAttributes** attributes) override {
        return Serve("GetAttributes", S_OK, [&] { m_attributes.CopyTo(attributes); });
    }

    STDMETHODIMP GetStreamCount(DWORD* inputs, DWORD* outputs) override {
        return Serve("GetStreamCount", S_OK, [&] {
            *inputs = 0;
            *outputs = static_cast<DWORD>(m_streams.size());
        });
    }

    STDMETHODIMP GetStreamIDs(DWORD, DWORD*, DWORD capacity, DWORD* outputs) override {
        return Serve("GetStreamIDs", capacity < m_streams.size() ? MF_E_BUFFERTOOSMALL : S_OK, [&] {
            std::ranges::transform(m_streams, outputs, [](const auto& stream) { return stream->id; });
        });
    }

    STDMETHODIMP GetOutputStreamAttributes(DWORD id, IMFAttributes** attributes) override {
        const ComPtr<Stream> stream = Find(id);
        return Serve("GetOutputStreamAttributes", stream ? S_OK : MF_E_INVALIDSTREAMNUMBER,
                     [&] { stream.CopyTo(attributes); });
    }

    STDMETHODIMP GetOutputAvailableType(DWORD id, DWORD index, IMFMediaType** type) override {
        const ComPtr<Stream> stream = Find(id);
        const HRESULT hr = !stream                        ? MF_E_INVALIDSTREAMNUMBER
                           : index < stream->types.size() ? S_OK
                                                          : MF_E_NO_MORE_TYPES;
        return Serve("GetOutputAvailableType", hr, [&] { MakeMediaType(stream->types[index]).CopyTo(type); });
    }

    STDMETHODIMP get_NumNodes(DWORD* count) override {
        return Serve("get_NumNodes", S_OK, [&] { *count = kNodeCount; });
    }

    STDMETHODIMP get_NodeType(DWORD node, GUID* type) override {
        return Serve("get_NodeType", node < kNodeCount ? S_OK : E_INVALIDARG,
                     [&] { *type = node < kFirstUnitNode ? kProcessingNodeType : KSNODETYPE_DEV_SPECIFIC; });
    }

    int ForeignReferences() {
        ULONG count = ReferenceCount(this) - 1 + ReferenceCount(m_attributes.Get()) - 1;
        for (const auto& stream : m_streams) {
            count += ReferenceCount(stream.Get()) - 1;
        }
        return static_cast<int>(count);
    }

private:
    static constexpr GUID kProcessingNodeType = "DFF229E5-F70F-11D0-B917-00A0C9223196"_guid;

    Camera& Owner() override { return m_camera; }

    HRESULT Serve(std::string_view call, HRESULT result, const std::function<void()>& fillOutputs) {
        return m_camera.Serve({call}, [&] {
            if (SUCCEEDED(result)) {
                fillOutputs();
            }
            return result;
        });
    }

    ComPtr<Stream> Find(DWORD id) const {
        const auto found = std::ranges::find_if(m_streams, [id](const auto& stream) { return stream->id == id; });
        return found != m_streams.end() ? *found : nullptr;
    }

    ComPtr<IMFAttributes> m_attributes = MakeAttributes();
    std::vector<ComPtr<Stream>> m_streams;
};

}  // namespace

ComPtr<IMFTransform> MakeCameraSource(Camera& camera) {
    return MakeCom<Source>(camera);
}

int ForeignReferences(IMFTransform& source) {
    return static_cast<Source&>(source).ForeignReferences();
}

}  // namespace cvdmft::host
