// The frame server's questions about the streams, and the frames' way in and out.
#include <span>

#include "transform/cvdmft.h"
#include "util/debug_text.h"
#include "util/text.h"

namespace cvdmft {
namespace {

// A media type's text is narrow and too long for a wide line, but the "%S" of its lines takes wide text. A printer
// without text shows as the runtime shows a null string.
std::wstring Widened(const char* text) {
    return text ? ToWide(text) : L"(null)";
}

}  // namespace

HRESULT CCvDMFT::GetStreamCount(DWORD* inputs, DWORD* outputs) {
    return Call("CCvDMFT::GetStreamCount", [&] {
        RETURN_IF_NULL(inputs && outputs, E_INVALIDARG);
        const ScopedLock lock(m_lock);
        *inputs = m_streamCounts.inputs;
        *outputs = m_streamCounts.outputs;
        DbgPrint("<DMFT> input pin count %d, output pin count %d\n", *inputs, *outputs);
        return S_OK;
    });
}

HRESULT CCvDMFT::GetStreamIDs(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity, DWORD* outputIds) {
    return InitializedCall("CCvDMFT::GetStreamIDs", [&] {
        const ScopedLock lock(m_lock);
        if (inputCapacity < m_streamCounts.inputs && outputCapacity < m_streamCounts.outputs) {
            DbgPrint("<DMFT> ERROR: StreamID array too small, input need %d, given %d, output need %d, given %d\n",
                     m_streamCounts.inputs, inputCapacity, m_streamCounts.outputs, outputCapacity);
            return MF_E_BUFFERTOOSMALL;
        }
        return m_controller->GetStreamIDs(inputCapacity, inputIds, outputCapacity, outputIds);
    });
}

HRESULT CCvDMFT::GetInputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) {
    return InitializedCall("CCvDMFT::GetInputAvailableType", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        const HRESULT hr = pin->GetMediaType(index, type);
        if (SUCCEEDED(hr)) {
            DbgPrint("<DMFT> IutputType[stream=%d, typeIndex=%d] = %S \n", stream, index,
                     Widened(MediaTypePrinter(*type).DumpAll()).c_str());
        }
        return hr;
    });
}

HRESULT CCvDMFT::GetOutputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) {
    return InitializedCall("CCvDMFT::GetOutputAvailableType", [&] {
        RETURN_IF_NULL(type, E_INVALIDARG);
        COutPin* pin = m_controller->GetOutPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        const HRESULT hr = pin->GetMediaType(index, type);
        if (FAILED(hr)) {
            DbgPrint("<DMFT> Fail to get OutputType[stream=%d, typeIndex=%d], hr=0x%08X\n", stream, index, hr);
        }
        return hr;
    });
}

HRESULT CCvDMFT::GetInputCurrentType(DWORD stream, IMFMediaType** type) {
    return InitializedCall("CCvDMFT::GetInputCurrentType", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        return pin->GetCurrentMediaType(type);
    });
}

HRESULT CCvDMFT::GetOutputCurrentType(DWORD stream, IMFMediaType** type) {
    return InitializedCall("CCvDMFT::GetOutputCurrentType", [&] {
        const ScopedLock lock(m_lock);
        RETURN_IF_NULL(type, E_INVALIDARG);
        COutPin* pin = m_controller->GetOutPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        DbgPrint("<DMFT> GetOutputCurrentType for stream=%d\n", stream);
        RETURN_IF_FAILED(pin->GetCurrentMediaType(type));
        DbgPrint("<DMFT> CurrentOutputType[stream=%d] = %S \n", stream,
                 Widened(MediaTypePrinter(*type).DumpKeyAttributes()).c_str());
        return S_OK;
    });
}

HRESULT CCvDMFT::GetInputStreamAttributes(DWORD stream, IMFAttributes** attributes) {
    return InitializedCall("CCvDMFT::GetInputStreamAttributes", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(attributes && pin, E_INVALIDARG);
        DumpAttributes(*pin);
        return pin->GetAttributes(attributes);
    });
}

HRESULT CCvDMFT::GetOutputStreamAttributes(DWORD stream, IMFAttributes** attributes) {
    return InitializedCall("CCvDMFT::GetOutputStreamAttributes", [&] {
        COutPin* pin = m_controller->GetOutPin(stream);
        RETURN_IF_NULL(attributes && pin, E_INVALIDARG);
        RETURN_IF_FAILED(pin->GetAttributes(attributes));
        return S_OK;
    });
}

HRESULT CCvDMFT::GetInputStreamState(DWORD stream, DeviceStreamState* state) {
    return InitializedCall("CCvDMFT::GetInputStreamState", [&] {
        RETURN_IF_NULL(state, E_INVALIDARG);
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        *state = pin->GetState();
        return S_OK;
    });
}

HRESULT CCvDMFT::GetOutputStreamState(DWORD stream, DeviceStreamState* state) {
    return InitializedCall("CCvDMFT::GetOutputStreamState", [&] {
        const ScopedLock lock(m_lock);
        RETURN_IF_NULL(state, E_INVALIDARG);
        COutPin* pin = m_controller->GetOutPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        *state = pin->GetState();
        return S_OK;
    });
}

HRESULT CCvDMFT::GetInputStreamPreferredState(DWORD stream, DeviceStreamState* state, IMFMediaType** type) {
    return InitializedCall("CCvDMFT::GetInputStreamPreferredState", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin, MF_E_INVALIDSTREAMNUMBER);
        return pin->GetInputStreamPreferredState(state, type);
    });
}

HRESULT CCvDMFT::FlushInputStream(DWORD, DWORD) {
    return Call("CCvDMFT::FlushInputStream", [] { return S_OK; });
}

HRESULT CCvDMFT::FlushOutputStream(DWORD stream, DWORD) {
    return InitializedCall("CCvDMFT::FlushOutputStream", [&] {
        const ScopedLock lock(m_lock);
        COutPin* pin = m_controller->GetOutPin(stream);
        RETURN_IF_NULL(pin, E_INVALIDARG);
        return BaseController::FlushOutPin(*pin);
    });
}

HRESULT CCvDMFT::ProcessEvent(DWORD, IMFMediaEvent*) {
    return Call("CCvDMFT::ProcessEvent", [] { return S_OK; });
}

HRESULT CCvDMFT::ProcessInput(DWORD stream, IMFSample* sample, DWORD) {
    const auto consumed = ComPtr<IMFSample>::Adopt(sample);
    return InitializedCall("CCvDMFT::ProcessInput", [&] {
        CInPin* pin = m_controller->GetInPin(stream);
        RETURN_IF_NULL(pin && sample, E_INVALIDARG);
        DbgPrint("<MJPG> ProcessInput %p\n", sample);
        const HRESULT hr = m_state.streaming ? pin->DeliverSample(sample) : S_OK;
        RETURN_IF_FAILED(hr == DMFT_E_FRAME_DROPPED ? S_OK : hr);
        return S_OK;
    });
}

HRESULT CCvDMFT::ProcessOutput(DWORD, DWORD count, MFT_OUTPUT_DATA_BUFFER* buffers, DWORD* status) {
    return InitializedCall("CCvDMFT::ProcessOutput", [&] {
        RETURN_IF_NULL(status && (buffers || count == 0), E_INVALIDARG);
        if (count > m_streamCounts.outputs) {
            RETURN_FAILURE(E_INVALIDARG);
        }
        *status = 0;
        for (MFT_OUTPUT_DATA_BUFFER& buffer : std::span(buffers, count)) {
            COutPin* pin = m_controller->GetOutPin(buffer.dwStreamID);
            RETURN_IF_NULL(pin, E_INVALIDARG);
            // The frame server asks for all streams at once; one that is closed must not fail the others.
            pin->ProcessOutput(buffer);
        }
        return S_OK;
    });
}

}  // namespace cvdmft
