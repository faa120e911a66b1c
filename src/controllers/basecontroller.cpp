#include "controllers/basecontroller.h"

#include <algorithm>

#include "platform/guids.h"

namespace cvdmft {
namespace {

template <typename Pin>
Pin* FindPin(const std::vector<ComPtr<Pin>>& pins, DWORD streamId) {
    const auto found = std::ranges::find(pins, streamId, [](const ComPtr<Pin>& pin) { return pin->StreamId(); });
    return found != pins.end() ? found->Get() : nullptr;
}

template <typename Pin>
HRESULT ListStreamIds(const char* side, const std::vector<ComPtr<Pin>>& pins, DWORD capacity, DWORD* ids) {
    if (capacity == 0) {
        return S_OK;
    }
    RETURN_IF_NULL(ids, E_POINTER);
    DbgPrint("<DMFT> %s stream IDs = [ ", side);
    for (size_t index = 0; index < std::min<size_t>(capacity, pins.size()); ++index) {
        ids[index] = pins[index]->StreamId();
        DbgPrint("%d ", ids[index]);
    }
    DbgPrint("]\n");
    return S_OK;
}

}  // namespace

BaseController::BaseController(IMFTransform* source, ControllerHost host)
    : m_host(host), m_state(host.controls.State()), m_source(source) {
    std::wstring path = m_state.devicePath;
    m_keys = OpenPersistenceKeys(path);
}

BaseController::~BaseController() {
    m_state.camera.extUnit = nullptr;
}

HRESULT BaseController::OpenExtUnit() {
    HRESULT hr = S_OK;
    m_extUnit = CrvExtUnit::Open(m_state.camera.sourceControl.Get(), kExtendedUnit, &hr);
    m_state.camera.extUnit = m_extUnit.get();
    return hr;
}

HRESULT BaseController::CreatePins(StreamCounts& counts) {
    const HRESULT hr = ExceptionBoundary([this] {
        RETURN_IF_FAILED(CreateInPins());
        return CreateOutPins();
    });
    if (FAILED(hr)) {
        ClosePins();
        m_source.Reset();
        return hr;
    }
    counts = {static_cast<DWORD>(m_inPins.size()), static_cast<DWORD>(m_outPins.size())};
    DbgPrint("<DMFT> DMFT stream count: input=%d, output=%d\n", counts.inputs, counts.outputs);
    return S_OK;
}

// The source's outputs are our inputs.
HRESULT BaseController::CreateInPins() {
    StreamCounts source;
    RETURN_IF_FAILED(m_source->GetStreamCount(&source.inputs, &source.outputs));
    if (source.inputs == 0 && source.outputs == 0) {
        return S_OK;
    }
    DbgPrint("<DMFT> Source stream count: input=%d, output=%d\n", source.inputs, source.outputs);
    // An empty vector has no address, and a source may refuse a null array.
    std::vector<DWORD> inputIds(std::max<DWORD>(source.inputs, 1));
    std::vector<DWORD> outputIds(std::max<DWORD>(source.outputs, 1));
    RETURN_IF_FAILED(m_source->GetStreamIDs(source.inputs, inputIds.data(), source.outputs, outputIds.data()));

    for (DWORD index = 0; index < source.outputs; ++index) {
        ComPtr<IMFAttributes> attributes;
        RETURN_IF_FAILED(m_source->GetOutputStreamAttributes(outputIds[index], attributes.Put()));
        RETURN_IF_NULL(attributes, E_UNEXPECTED);
        m_inPins.push_back(MakeCom<CInPin>(*attributes, outputIds[index]));
        DbgPrint("<DMFT> Create input pin %d\n", index);
        RETURN_IF_FAILED(m_inPins.back()->Init(m_source.Get()));
    }
    return S_OK;
}

HRESULT BaseController::AdoptOutPin(CInPin& input, const ComPtr<COutPin>& output) {
    m_outPins.push_back(output);
    UINT32 streamId = 0;
    RETURN_IF_FAILED(input.GetUINT32(MF_DEVICESTREAM_STREAM_ID, &streamId));
    RETURN_IF_FAILED(output->SetGUID(MF_DEVICESTREAM_STREAM_CATEGORY, input.Category()));
    RETURN_IF_FAILED(output->SetUINT32(MF_DEVICESTREAM_STREAM_ID, streamId));
    return S_OK;
}

HRESULT BaseController::BridgePins(CInPin& input, COutPin& output) {
    ComPtr<IMFMediaType> type;
    for (DWORD index = 0; SUCCEEDED(input.GetMediaType(index, type.Put())); ++index) {
        RETURN_IF_FAILED(OfferType(type, output));
    }
    RETURN_IF_FAILED(output.AddSampleQueue(input.StreamId()));
    input.ConnectPin(&output);
    m_inputOfOutput.emplace(output.StreamId(), input.StreamId());
    return S_OK;
}

HRESULT BaseController::OfferType(const ComPtr<IMFMediaType>& inputType, COutPin& output) const {
    GUID subtype;
    RETURN_IF_FAILED(inputType->GetGUID(MF_MT_SUBTYPE, &subtype));
    const FrameSize size = FrameSizeOf(inputType.Get()).value_or(FrameSize{});
    DbgPrint("<DMFT> width is %d ,Height is %d format is : %d \n", size.width, size.height, GetFormatCode(subtype));

    ComPtr<IMFMediaType> outputType;
    RETURN_IF_FAILED(OutputTypeFor(inputType, outputType));
    RETURN_IF_FAILED(output.AddMediaType(outputType.Get()));
    return output.AddFormatMapEntry(outputType.Get(), inputType.Get());
}

HRESULT BaseController::OutputTypeFor(const ComPtr<IMFMediaType>& inputType, ComPtr<IMFMediaType>& outputType) const {
    outputType = inputType;
    return S_OK;
}

void BaseController::ClosePins() {
    for (const ComPtr<COutPin>& pin : m_outPins) {
        pin->Close();
    }
    for (const ComPtr<CInPin>& pin : m_inPins) {
        pin->Close();
    }
    m_outPins.clear();
    m_inPins.clear();
    m_inputOfOutput.clear();
}

void BaseController::CancelInputWaits() {
    for (const ComPtr<CInPin>& pin : m_inPins) {
        pin->CancelWait();
    }
}

CInPin* BaseController::GetInPin(DWORD streamId) const {
    return FindPin(m_inPins, streamId);
}

COutPin* BaseController::GetOutPin(DWORD streamId) const {
    return FindPin(m_outPins, streamId);
}

HRESULT BaseController::GetStreamIDs(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity,
                                     DWORD* outputIds) const {
    const HRESULT hr = ListStreamIds("Input", m_inPins, inputCapacity, inputIds);
    return FAILED(hr) ? hr : ListStreamIds("Output", m_outPins, outputCapacity, outputIds);
}

HRESULT BaseController::GetMappedStreamId(DWORD outputStreamId, DWORD& inputStreamId) const {
    const auto found = m_inputOfOutput.find(outputStreamId);
    if (found == m_inputOfOutput.end()) {
        return MF_E_INVALIDSTREAMNUMBER;
    }
    inputStreamId = found->second;
    return S_OK;
}

void BaseController::GetConnectOutPinStatus(DWORD inputStreamId, DWORD excludedOutputId,
                                            ConnectedPinStatus& status) const {
    const TraceScope trace("BaseController::GetConnectOutPinStatus");
    if (!GetInPin(inputStreamId)) {
        LogNullptrError(E_INVALIDARG);
        return;
    }
    status = {};
    for (const auto& [outputId, inputId] : m_inputOfOutput) {
        if (inputId == inputStreamId && outputId != excludedOutputId) {
            const DeviceStreamState state = GetOutPin(outputId)->GetState();
            status.anyPaused |= state == DeviceStreamState_Pause;
            status.anyRunning |= state == DeviceStreamState_Run;
            status.anyActive |= !IsStreamStateInactive(state);
        }
    }
}

HRESULT BaseController::FlushOutPin(COutPin& pin) {
    const DeviceStreamState state = pin.SetState(DeviceStreamState_Disabled);
    const HRESULT hr = pin.FlushQueuedSamples();
    pin.SetState(state);
    return hr;
}

void BaseController::FlushAllOutPins() {
    for (const ComPtr<COutPin>& pin : m_outPins) {
        FlushOutPin(*pin);
    }
}

CBaseVideoProcessor* BaseController::FirstPinProcessor(std::string_view name) const {
    return m_outPins.empty() ? nullptr : m_outPins.front()->GetVideoProcessor(name);
}

HRESULT BaseController::KsEvent(const KsRequest&) {
    const TraceScope trace("BaseController::KsEvent");
    return DMFT_E_NOT_HANDLED;
}

HRESULT BaseController::KsMethod(const KsRequest&) {
    const TraceScope trace("BaseController::KsMethod");
    return DMFT_E_NOT_HANDLED;
}

void BaseController::SetClassicControl(const GUID& set, ULONG id, StoredControl control) {
    OwnRequest<KSPROPERTY_CAMERACONTROL_S> request(set, id, KSPROPERTY_TYPE_SET);
    request.payload.Value = control.value;
    request.payload.Flags = control.flags;
    KsProperty(request.View());
}

}  // namespace cvdmft
