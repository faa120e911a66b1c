#pragma once

#include <atomic>
#include <vector>

#include "pins/out_pin.h"

namespace cvdmft {

// One stream of the camera's source transform. Its attributes are that stream's own.
class CInPin : public CBasePin {
public:
    CInPin(IMFAttributes& streamAttributes, DWORD streamId) : CBasePin(&streamAttributes, streamId) {}

    // Takes the stream's control and lists its types.
    HRESULT Init(IMFTransform* source);
    // Appends the types of a stream of the source.
    HRESULT EnumerateSourceTypes(DWORD streamId);
    void ConnectPin(COutPin* pin);
    void Close() override;

    DeviceStreamState GetState() override { return m_state; }
    DeviceStreamState SetState(DeviceStreamState state) override { return m_state.exchange(state); }

    // A change of the input: the transform sets what it prefers, tells the frame server and waits; the frame server
    // asks for the preference and answers with SetInputStreamState. Setting the state forgets an earlier answer.
    void SetPreferredType(IMFMediaType* type);
    void SetPreferredState(DeviceStreamState state);
    HRESULT WaitForSetInputPinMediaChange();
    HRESULT GetInputStreamPreferredState(DeviceStreamState* state, IMFMediaType** type);
    HRESULT SetInputStreamState(IMFMediaType* type, DeviceStreamState state, DWORD flags);
    // Makes this and every later wait answer MF_E_SHUTDOWN.
    void CancelWait();

    // Borrows the sample. The result is that of the last connected pin.
    HRESULT DeliverSample(IMFSample* sample);

private:
    HRESULT AttachSource(IMFTransform* source);

    ComPtr<IMFTransform> m_source;
    std::vector<ComPtr<COutPin>> m_connectedPins;
    std::atomic<DeviceStreamState> m_state = DeviceStreamState_Stop;
    DeviceStreamState m_preferredState = DeviceStreamState_Stop;
    ComPtr<IMFMediaType> m_preferredType;

    Condition m_mediaTypeWaiter;
    bool m_answered = false;
    bool m_waitCancelled = false;
};

}  // namespace cvdmft
