/*
 * Feeds samples to a transform on the caller's thread while a second thread reads the transform's
 * events, answers its state changes and fetches its output. A frame goes in through ProcessInput,
 * the transform announces output with an event, and the event thread puts the sample in a queue
 * for its stream, from which the caller takes it. To know when that work is done, the caller
 * queues a mark event and waits until the event thread has reached it. Initialize comes before
 * Start, since it notes the output streams that output is collected for.
 */
#include "host/frame_server.h"

#include <algorithm>

#include "host/check.h"
#include "host/decoder_stand_ins.h"
#include "host/stand_ins.h"

namespace cvdmft::host {
namespace {

// The extended type of the event with which the server finds the end of the queue.
constexpr GUID kMarkEvent = "6F0B7C52-1D0E-4B7B-9D63-3C1A5E0D7A02"_guid;

ServerEvent ReadEvent(IMFMediaEvent& source) {
    ServerEvent event;
    source.GetType(&event.type);
    source.GetExtendedType(&event.extendedType);
    if (UINT32 stream = 0; SUCCEEDED(source.GetUINT32(MF_EVENT_MFT_INPUT_STREAM_ID, &stream))) {
        event.stream = stream;
    }
    return event;
}

auto OfType(MediaEventType type) {
    return [type](const ServerEvent& event) { return event.type == type; };
}

}  // namespace

FrameServer::FrameServer(Machine& machine, Camera& camera)
    : m_machine(machine),
      m_transform(machine.CreateTransform()),
      m_controls(Query<IKsControl>(m_transform.Get())),
      m_generator(Query<IMFMediaEventGenerator>(m_transform.Get())) {
    Check(m_controls && m_generator ? S_OK : E_NOINTERFACE, "QueryInterface");
    machine.Install(camera.Model());
    Check(MFCreateAttributes(m_attributes.Put(), 2), "MFCreateAttributes");
    m_attributes->SetUnknown(MF_DEVICEMFT_CONNECTED_FILTER_KSCONTROL, camera.Source());
    m_attributes->SetString(MF_DEVSOURCE_ATTRIBUTE_SOURCE_TYPE_VIDCAP_SYMBOLIC_LINK,
                            camera.Model().SymbolicLink().c_str());
    // Started last, because the thread uses the generator at once, and because a failed Check
    // above must not leave a running thread behind: destroying a joinable std::thread ends the
    // process.
    m_eventThread = std::thread(&FrameServer::TakeEvents, this);
}

FrameServer::~FrameServer() {
    // The event thread sits in a blocking GetEvent. Shutdown makes that call fail, which ends the
    // loop; without it the join would not return.
    Shutdown();
    m_eventThread.join();
}

// The streams are noted here because the event thread must not ask: a state change holds the transform's lock.
HRESULT FrameServer::Initialize() {
    const HRESULT hr = m_transform->InitializeTransform(m_attributes.Get());
    if (FAILED(hr)) {
        return hr;
    }
    DWORD inputCount = 0;
    DWORD outputCount = 0;
    Check(m_transform->GetStreamCount(&inputCount, &outputCount), "GetStreamCount");
    std::vector<DWORD> inputs(inputCount);
    m_outputStreams.resize(outputCount);
    Check(m_transform->GetStreamIDs(inputCount, inputs.data(), outputCount, m_outputStreams.data()), "GetStreamIDs");
    return hr;
}

HRESULT FrameServer::Shutdown() {
    return Query<IMFShutdown>(m_transform.Get())->Shutdown();
}

std::vector<VideoType> FrameServer::OutputTypes(DWORD stream) const {
    std::vector<VideoType> types;
    ComPtr<IMFMediaType> type;
    while (SUCCEEDED(m_transform->GetOutputAvailableType(stream, static_cast<DWORD>(types.size()), type.Put()))) {
        types.push_back(Describe(type.Get()));
    }
    return types;
}

ComPtr<IMFMediaType> FrameServer::FindOutputType(const VideoType& type, DWORD stream) const {
    ComPtr<IMFMediaType> offered;
    for (DWORD index = 0; SUCCEEDED(m_transform->GetOutputAvailableType(stream, index, offered.Put())); ++index) {
        // Compares the plain values, whose rate is cut to a whole number, so an offer of
        // 30000/1001 is found by asking for 29.
        if (Describe(offered.Get()) == type) {
            return offered;
        }
    }
    return {};
}

VideoType FrameServer::InputType(DWORD stream) const {
    const std::lock_guard lock(m_monitor);
    return m_inputTypes.contains(stream) ? Describe(m_inputTypes.at(stream).Get()) : VideoType{};
}

VideoType FrameServer::OutputType(DWORD stream) const {
    ComPtr<IMFMediaType> type;
    m_transform->GetOutputCurrentType(stream, type.Put());
    return Describe(type.Get());
}

bool FrameServer::IsRunning(DWORD stream) const {
    DeviceStreamState state = DeviceStreamState_Stop;
    return SUCCEEDED(m_transform->GetOutputStreamState(stream, &state)) && state == DeviceStreamState_Run;
}

// A type that is not offered is asked for all the same, so that the refusal is the transform's.
HRESULT FrameServer::Start(const VideoType& type, DWORD stream) {
    ComPtr<IMFMediaType> mediaType = FindOutputType(type, stream);
    if (!mediaType) {
        mediaType = MakeMediaType(type);
    }
    const HRESULT hr = m_transform->SetOutputStreamState(stream, mediaType.Get(), DeviceStreamState_Run, 0);
    return FAILED(hr) ? hr : m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_BEGIN_STREAMING, 0);
}

HRESULT FrameServer::Stop(DWORD stream) {
    const HRESULT hr = m_transform->SetOutputStreamState(stream, nullptr, DeviceStreamState_Stop, 0);
    // The search covers this stream too, so its own state has to be changed first, or it would
    // count as still running.
    if (FAILED(hr) || std::ranges::any_of(m_outputStreams, [this](DWORD other) { return IsRunning(other); })) {
        return hr;
    }
    return m_transform->ProcessMessage(MFT_MESSAGE_NOTIFY_END_STREAMING, 0);
}

std::optional<Frame> FrameServer::Send(const Frame& frame, DWORD stream) {
    const bool isIrFrame = frame.illumination == kIrFrameFlags;
    // An IR frame and the frame after it share one interval. At a rate of 30, the series IR,
    // colour, colour moves the clock by 16666, 16666 and 33333 microseconds. The exchange stands
    // first in the condition so that it runs for each frame and the flag stays up to date.
    const int framesPerInterval = std::exchange(m_afterIrFrame, isIrFrame) || isIrFrame ? 2 : 1;
    m_machine.clock.Advance(std::chrono::microseconds(1'000'000 / std::max(frame.type.rate, 1u) / framesPerInterval));
    // An IR frame leaves the view as it is, so the face detector goes on seeing the faces of the
    // last colour frame.
    if (!isIrFrame) {
        SetView({frame.type.size, frame.faces});
    }
    const auto delivery = SendSample(MakeSample(frame), stream);
    if (!delivery) {
        return std::nullopt;
    }
    m_lastLatency = delivery->latency;
    return ReadSample(*delivery->sample, OutputType(stream));
}

std::optional<Delivery> FrameServer::SendSample(ComPtr<IMFSample> sample, DWORD stream) {
    SettleDecoders();
    Check(Feed(std::move(sample), stream), "ProcessInput");
    // Has to come before Settle: a mark covers only the events queued ahead of it, so the decoders
    // must have finished by then.
    SettleDecoders();
    Settle();
    return Take(stream);
}

HRESULT FrameServer::Feed(ComPtr<IMFSample> sample, DWORD stream) {
    std::unique_lock lock(m_monitor);
    m_fedAt = std::chrono::steady_clock::now();
    // Released before the transform is called, because the event thread needs this lock to store
    // output while ProcessInput may still be running.
    lock.unlock();
    return m_transform->ProcessInput(stream, sample.Detach(), 0);
}

void FrameServer::Settle() {
    const std::lock_guard lock(m_monitor);
    // The lock is held from here to the count, so marks are numbered in the order in which they
    // are queued. Only a mark that was queued is counted; otherwise later calls would wait for a
    // number that cannot be reached. With four marks sent, this one is number 5, and the wait ends
    // once five are seen. After a shutdown queueing fails, and there is nothing to wait for.
    if (SUCCEEDED(m_generator->QueueEvent(MEExtendedType, kMarkEvent, S_OK, nullptr))) {
        m_monitor.WaitUntil([this, mark = ++m_marksSent] { return m_marksSeen >= mark || m_eventsEnded; });
    }
}

std::optional<Delivery> FrameServer::Take(DWORD stream) {
    const std::lock_guard lock(m_monitor);
    auto& output = m_output[stream];
    if (output.empty()) {
        return std::nullopt;
    }
    Delivery oldest = std::move(output.front());
    output.pop_front();
    return oldest;
}

std::vector<ServerEvent> FrameServer::Events(MediaEventType type) {
    Settle();
    return m_events.Find(OfType(type));
}

bool FrameServer::WaitForEvents(MediaEventType type, int count) const {
    return m_events.WaitFor(OfType(type), count);
}

void FrameServer::TakeEvents() {
    for (ComPtr<IMFMediaEvent> source; SUCCEEDED(m_generator->GetEvent(0, source.Put()));) {
        ServerEvent event = ReadEvent(*source);
        // The event is dealt with before it is entered in the journal, so whoever finds it there
        // also finds the preferred state and type filled in. The lock comes after this step, since
        // both handlers take it themselves.
        if (event.type == METransformInputStreamStateChanged) {
            AnswerStateChange(event);
        } else if (event.type == METransformHaveOutput && collectsOutput) {
            CollectOutput();
        }
        const std::lock_guard lock(m_monitor);
        if (event.extendedType == kMarkEvent) {
            ++m_marksSeen;
        } else {
            m_events.Add(event);
        }
        m_monitor.WakeAll();
    }
    const std::lock_guard lock(m_monitor);
    // Lets go of a caller in Settle whose mark will no longer be read.
    m_eventsEnded = true;
    m_monitor.WakeAll();
}

// Where the transform prefers no type, the camera keeps the one that it has.
void FrameServer::AnswerStateChange(ServerEvent& event) {
    const DWORD stream = event.stream.value_or(0);
    ComPtr<IMFMediaType> type;
    m_transform->GetInputStreamPreferredState(stream, &event.preferredState, type.Put());
    std::unique_lock lock(m_monitor);
    if (type) {
        event.preferredType = Describe(type.Get());
        m_inputTypes[stream] = type;
    } else if (m_inputTypes.contains(stream)) {
        type = m_inputTypes.at(stream);
    }
    lock.unlock();
    if (answersStateChanges) {
        m_transform->SetInputStreamState(stream, type.Get(), event.preferredState, 0);
    }
}

void FrameServer::CollectOutput() {
    std::vector<MFT_OUTPUT_DATA_BUFFER> buffers;
    for (const DWORD stream : m_outputStreams) {
        // The null sample asks the transform to supply its own. A stream that has nothing to give
        // keeps the null and is passed over below.
        buffers.push_back({stream, nullptr, 0, nullptr});
    }
    DWORD status = 0;
    m_transform->ProcessOutput(0, static_cast<DWORD>(buffers.size()), buffers.data(), &status);
    // Read before the lock is taken, so that waiting for it does not count as latency.
    const auto now = std::chrono::steady_clock::now();

    const std::lock_guard lock(m_monitor);
    for (const MFT_OUTPUT_DATA_BUFFER& buffer : buffers) {
        // Adopt takes over the reference that came with the sample; adding another would keep the
        // sample alive for good and show in LiveSamples.
        if (buffer.pSample) {
            m_output[buffer.dwStreamID].push_back({ComPtr<IMFSample>::Adopt(buffer.pSample), now - m_fedAt});
        }
    }
}

}  // namespace cvdmft::host
