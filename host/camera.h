// The simulated camera: what the camera driver's source transform is to the DLL. Any thread may call.
#pragma once

#include <climits>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "host/camera_model.h"
#include "host/journal.h"
#include "util/ks_request.h"

namespace cvdmft::host {

// What the camera answers when it lacks a property set, or a control of a set.
inline constexpr HRESULT kNoSuchSet = __HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND);
inline constexpr HRESULT kNoSuchControl = __HRESULT_FROM_WIN32(ERROR_NOT_FOUND);

// One call that reached the camera.
struct Request {
    // The method: "KsProperty", "KsMethod", "KsEvent", "Stream::KsProperty", "IAMCameraControl::Set",
    // "IAMVideoProcAmp::GetRange", "GetStreamCount", "GetOutputAvailableType", "get_NumNodes" and so on.
    std::string_view call;
    // The classic interfaces appear as the properties that they stand for.
    Control control{};
    // KSPROPERTY_TYPE_GET or the like, without KSPROPERTY_TYPE_TOPOLOGY.
    ULONG operation = 0;
    // The caller's buffer as it came.
    ByteString data{};
    // Of a SET: a classic control's value and flags, or the number in a unit control's first eight bytes.
    int64_t value = 0;
    ULONG flags = 0;
    HRESULT result = S_OK;
};

using RequestFilter = std::function<bool(const Request&)>;

RequestFilter Calls(std::string_view call);
RequestFilter Asks(Control control, ULONG operation);
RequestFilter Sets(Control control);
RequestFilter Sets(Control control, int64_t value);
// Not the probe for a control's length.
RequestFilter Gets(Control control);
// The command step of the vendor commands with this opcode.
RequestFilter Commands(uint8_t opcode);

struct ChipWrite {
    uint32_t address = 0;  // bank << 16 | address
    uint8_t value = 0;

    bool operator==(const ChipWrite&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const ChipWrite& write);

// Which of the matching requests from now on: all but the first `skip`, at most `count`.
struct Occasions {
    int skip = 0;
    int count = INT_MAX;
};

class Camera {
public:
    // May fill in the request's buffer (empty unless the call carries a property) and give the result, or
    // give nothing and leave the answer to the camera. No lock is held, so it may block.
    using Interceptor = std::function<std::optional<HRESULT>(const KsRequest&)>;

    explicit Camera(CameraModel model);
    ~Camera();

    const CameraModel& Model() const { return m_model; }

    // The source transform. Its other interfaces are IKsControl, IKsTopologyInfo and the two classic ones.
    IMFTransform* Source() const { return m_source.Get(); }
    IKsControl* KsControl() const;
    // The references that others hold on the source and its streams.
    int References() const;

    CameraState State() const;
    void Edit(const std::function<void(CameraState&)>& change);
    void SetShutterClosed(bool closed);
    // The sensor reports a palm to one reading only.
    void ShowPalm();

    void Fail(RequestFilter filter, HRESULT result = E_FAIL, Occasions occasions = {});
    void Intercept(RequestFilter filter, Interceptor interceptor, Occasions occasions = {});
    // Ends all failures and interceptions.
    void Mend();

    // The record, refused requests included. A request enters it once it has been answered.
    std::vector<Request> Requests() const { return m_requests.All(); }
    std::vector<Request> Requests(const RequestFilter& filter) const { return m_requests.Find(filter); }
    std::vector<int64_t> ValuesSet(Control control) const;
    std::vector<ByteString> DataSet(Control control) const;
    // The writes that reached the chip's memory.
    std::vector<ChipWrite> ChipWrites() const { return m_chipWrites.All(); }
    bool WaitFor(const RequestFilter& filter, int count = 1) const { return m_requests.WaitFor(filter, count); }
    bool WaitFor(ChipWrite write, int count = 1) const;
    void ClearRecord();

    // For the source's interfaces: records the call and answers it by `answer`, unless it is intercepted.
    HRESULT Serve(Request request, const std::function<HRESULT()>& answer, const KsRequest& raw = {});
    HRESULT AnswerProperty(const KsRequest& request);

private:
    struct Rule {
        RequestFilter filter;
        Interceptor interceptor;
        Occasions occasions;
    };

    Interceptor InterceptorFor(const Request& request);

    const CameraModel m_model;
    ComPtr<IMFTransform> m_source;
    Journal<Request> m_requests;
    Journal<ChipWrite> m_chipWrites;

    mutable Monitor m_monitor;  // Guards the two below.
    CameraState m_state;
    std::vector<Rule> m_rules;
};

}  // namespace cvdmft::host
