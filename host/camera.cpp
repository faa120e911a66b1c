/*
 * Builds the request filters and runs the simulated camera. Calls on the source go through Serve,
 * which looks for a matching rule, lets its interceptor or else the given answer decide the
 * result, and then records the request. One monitor guards the state and the rules, and it is
 * released before an interceptor runs. Callers see the outcome in the journals of requests and
 * chip writes.
 */
#include "host/camera.h"

#include "host/camera_driver.h"
#include "host/camera_source.h"

namespace cvdmft::host {
namespace {

// Throws if the model has no extended unit or no cover control. The reference points into the
// state, so use it only within Edit.
uint8_t& CoverSensor(CameraState& state) {
    return state.extendedUnit.value().at(CRV_EXT_COVER_MODE_CTL).value.at(0);
}

}  // namespace

RequestFilter Calls(std::string_view call) {
    // The filter keeps its own copy of the name, as the view's text may be gone by the time it
    // runs.
    return [call = std::string(call)](const Request& request) { return request.call == call; };
}

RequestFilter Asks(Control control, ULONG operation) {
    return [=](const Request& request) { return request.control == control && request.operation == operation; };
}

RequestFilter Sets(Control control) {
    return Asks(control, KSPROPERTY_TYPE_SET);
}

RequestFilter Sets(Control control, int64_t value) {
    return [value, sets = Sets(control)](const Request& request) { return sets(request) && request.value == value; };
}

RequestFilter Gets(Control control) {
    return [asks = Asks(control, KSPROPERTY_TYPE_GET)](const Request& request) {
        return asks(request) && !request.data.empty();
    };
}

RequestFilter Commands(uint8_t opcode) {
    // Byte 0 of a command block is the class and byte 1 the opcode, so 0x8200 arrives as 00 82.
    return [opcode, sets = Sets(kVendorCommand)](const Request& request) {
        return sets(request) && request.data.size() > 1 && request.data[1] == opcode;
    };
}

std::ostream& operator<<(std::ostream& stream, const ChipWrite& write) {
    // The cast makes the byte print as a number instead of a character.
    return stream << std::hex << "0x" << write.address << " <- 0x" << int{write.value} << std::dec;
}

// The source is made before the journals and the state exist, so MakeCameraSource may keep the
// reference to the camera but not use those yet.
Camera::Camera(CameraModel model)
    : m_model(std::move(model)), m_source(MakeCameraSource(*this)), m_state(m_model.state) {}

Camera::~Camera() = default;

// The caller gets no reference of its own and relies on m_source to keep the object alive.
IKsControl* Camera::KsControl() const {
    return Query<IKsControl>(Source()).Get();
}

int Camera::References() const {
    return ForeignReferences(*m_source);
}

CameraState Camera::State() const {
    const std::lock_guard lock(m_monitor);
    return m_state;
}

void Camera::Edit(const std::function<void(CameraState&)>& change) {
    const std::lock_guard lock(m_monitor);
    change(m_state);
}

void Camera::SetShutterClosed(bool closed) {
    Edit([closed](CameraState& state) {
        // Only the shutter's bit changes, so a palm that is waiting to be read stays.
        CoverSensor(state) = (CoverSensor(state) & ~kCoverShutter) | (closed ? kCoverShutter : 0);
    });
}

void Camera::ShowPalm() {
    Edit([](CameraState& state) { CoverSensor(state) |= kCoverPalm; });
}

void Camera::Fail(RequestFilter filter, HRESULT result, Occasions occasions) {
    const auto refuse = [result](const KsRequest&) { return result; };
    Intercept(std::move(filter), refuse, occasions);
}

void Camera::Intercept(RequestFilter filter, Interceptor interceptor, Occasions occasions) {
    const std::lock_guard lock(m_monitor);
    // Rules are tried in the order of their arrival, so an earlier one wins.
    m_rules.push_back({std::move(filter), std::move(interceptor), occasions});
}

void Camera::Mend() {
    const std::lock_guard lock(m_monitor);
    m_rules.clear();
}

std::vector<int64_t> Camera::ValuesSet(Control control) const {
    std::vector<int64_t> values;
    std::ranges::transform(Requests(Sets(control)), std::back_inserter(values), &Request::value);
    return values;
}

std::vector<ByteString> Camera::DataSet(Control control) const {
    std::vector<ByteString> data;
    std::ranges::transform(Requests(Sets(control)), std::back_inserter(data), &Request::data);
    return data;
}

bool Camera::WaitFor(ChipWrite write, int count) const {
    return m_chipWrites.WaitFor([write](const ChipWrite& made) { return made == write; }, count);
}

void Camera::ClearRecord() {
    m_requests.Clear();
    m_chipWrites.Clear();
}

HRESULT Camera::Serve(Request request, const std::function<HRESULT()>& answer, const KsRequest& raw) {
    const Interceptor interceptor = InterceptorFor(request);
    const std::optional<HRESULT> intercepted = interceptor ? interceptor(raw) : std::nullopt;
    const HRESULT hr = request.result = intercepted ? *intercepted : answer();
    // Recorded last, so that whoever WaitFor wakes finds the result filled in.
    m_requests.Add(std::move(request));
    return hr;
}

HRESULT Camera::AnswerProperty(const KsRequest& request) {
    const std::lock_guard lock(m_monitor);
    // Qualified, because the plain name would find this member itself.
    return host::AnswerProperty(m_state, request, m_chipWrites);
}

Camera::Interceptor Camera::InterceptorFor(const Request& request) {
    const std::lock_guard lock(m_monitor);
    for (auto& [filter, interceptor, occasions] : m_rules) {
        // With a skip of 1 and a count of 2, the first match only lowers the skip and passes on to
        // later rules, the next two are taken, and the fourth finds the count at 0. A spent rule
        // stays in the list.
        if (occasions.count > 0 && filter(request) && occasions.skip-- <= 0) {
            --occasions.count;
            // Returned as a copy, so that Mend may clear the rules while it runs.
            return interceptor;
        }
    }
    return {};
}

}  // namespace cvdmft::host
