#include "pins/in_pin.h"

#include "platform/guids.h"
#include "util/result.h"

namespace cvdmft {

HRESULT CInPin::Init(IMFTransform* source) {
    RETURN_IF_NULL(source, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    const HRESULT hr = AttachSource(source);
    if (FAILED(hr)) {
        m_source.Reset();
        LogFailedError(hr);
    }
    return hr;
}

HRESULT CInPin::AttachSource(IMFTransform* source) {
    m_source = source;
    GUID category;
    RETURN_IF_FAILED(GetGUID(MF_DEVICESTREAM_STREAM_CATEGORY, &category));
    ComPtr<IKsControl> control;
    RETURN_IF_FAILED(Store()->QueryInterface(IID_PPV_ARGS(control.Put())));
    SetStreamControl(control);
    return EnumerateSourceTypes(StreamId());
}

HRESULT CInPin::EnumerateSourceTypes(DWORD streamId) {
    const ScopedLock lock(m_lock);
    RETURN_IF_NULL(m_source, MF_E_TRANSFORM_TYPE_NOT_SET);
    for (DWORD index = 0;; ++index) {
        ComPtr<IMFMediaType> type;
        if (const HRESULT hr = m_source->GetOutputAvailableType(streamId, index, type.Put()); FAILED(hr)) {
            return hr == MF_E_NO_MORE_TYPES ? S_OK : hr;
        }
        RETURN_IF_FAILED(AddMediaType(type.Get()));
    }
}

void CInPin::ConnectPin(COutPin* pin) {
    const ScopedLock lock(m_lock);
    if (pin) {
        m_connectedPins.emplace_back(pin);
    }
}

void CInPin::Close() {
    CancelWait();
    CBasePin::Close();
    const ScopedLock lock(m_lock);
    m_connectedPins.clear();
    m_source.Reset();
}

void CInPin::SetPreferredType(IMFMediaType* type) {
    const ScopedLock lock(m_lock);
    m_preferredType = type;
}

void CInPin::SetPreferredState(DeviceStreamState state) {
    const ScopedLock lock(m_lock);
    m_preferredState = state;
    m_answered = false;
}

HRESULT CInPin::WaitForSetInputPinMediaChange() {
    const TraceScope trace("CInPin::WaitForSetInputPinMediaChange");
    const ScopedLock lock(m_lock);
    m_mediaTypeWaiter.Wait(m_lock, [this] { return m_answered || m_waitCancelled; });
    m_answered = false;
    return m_waitCancelled ? MF_E_SHUTDOWN : S_OK;
}

HRESULT CInPin::GetInputStreamPreferredState(DeviceStreamState* state, IMFMediaType** type) {
    const TraceScope trace("CInPin::GetInputStreamPreferredState");
    const ScopedLock lock(m_lock);
    if (state) {
        *state = m_preferredState;
    }
    if (type) {
        m_preferredType.CopyTo(type);
    }
    return S_OK;
}

HRESULT CInPin::SetInputStreamState(IMFMediaType* type, DeviceStreamState state, DWORD /*flags*/) {
    const TraceScope trace("CInPin::SetInputStreamState");
    const ScopedLock lock(m_lock);
    m_currentType = type;
    SetState(state);
    m_preferredType.Reset();
    m_answered = true;
    m_mediaTypeWaiter.WakeAll();
    return S_OK;
}

void CInPin::CancelWait() {
    const ScopedLock lock(m_lock);
    m_waitCancelled = true;
    m_mediaTypeWaiter.WakeAll();
}

HRESULT CInPin::DeliverSample(IMFSample* sample) {
    RETURN_IF_NULL(sample, S_OK);
    const ScopedLock lock(m_lock);
    HRESULT hr = S_OK;
    for (const ComPtr<COutPin>& pin : m_connectedPins) {
        hr = pin->AddSample(*sample, *this);
        if (FAILED(hr)) {
            LogFailedError(hr);
        }
    }
    return hr == DMFT_E_FRAME_DROPPED ? hr : S_OK;
}

}  // namespace cvdmft
