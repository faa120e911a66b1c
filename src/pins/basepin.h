#pragma once

#include <vector>

#include "pins/forwarded_attributes.h"
#include "platform/device_transform.h"
#include "util/lock.h"

namespace cvdmft {

// One stream of the transform. The frame server sees it as the stream's attributes and kernel-streaming control,
// and may keep it beyond the transform. Any thread may call. Create a pin with MakeCom and Close it before letting go.
class CBasePin : public ForwardedAttributes<IKsControl> {
public:
    DWORD StreamId() const { return m_streamId; }
    // GUID_NULL if the pin has none.
    GUID Category();

    virtual DeviceStreamState GetState() = 0;
    // Gives the old state.
    virtual DeviceStreamState SetState(DeviceStreamState state) = 0;

    // Drops the links to other pins and to the camera. The pin stays safe to call, and never uses the transform again.
    virtual void Close();

    HRESULT GetAttributes(IMFAttributes** attributes);

    HRESULT AddMediaType(IMFMediaType* type, DWORD* index = nullptr);
    HRESULT GetMediaType(DWORD index, IMFMediaType** type);
    HRESULT GetCurrentMediaType(IMFMediaType** type);
    // Null until one is set.
    ComPtr<IMFMediaType> CurrentType();
    // Whether a listed type equals `type` in all but user data; `matched` gets that listed type.
    bool IsMediaTypeSupported(IMFMediaType* type, ComPtr<IMFMediaType>* matched = nullptr);

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;

    // Properties go to the source stream behind the pin.
    STDMETHODIMP KsProperty(PKSPROPERTY property, ULONG propertyLength, void* data, ULONG dataLength,
                            ULONG* bytesReturned) override;
    STDMETHODIMP KsMethod(PKSMETHOD, ULONG, void*, ULONG, ULONG*) override { return S_OK; }
    STDMETHODIMP KsEvent(PKSEVENT, ULONG, void*, ULONG, ULONG*) override { return S_OK; }

protected:
    CBasePin(IMFAttributes* store, DWORD streamId) : ForwardedAttributes(store), m_streamId(streamId) {}

    void SetStreamControl(ComPtr<IKsControl> control);

    // The pin lock. It guards these two and, unless they say otherwise, the members of the derived classes.
    CriticalSection m_lock;
    std::vector<ComPtr<IMFMediaType>> m_mediaTypes;
    ComPtr<IMFMediaType> m_currentType;

private:
    ComPtr<IKsControl> StreamControl();

    const DWORD m_streamId;
    CriticalSection m_controlLock;  // Apart from the pin lock, so that a request does not wait for a frame.
    ComPtr<IKsControl> m_streamControl;
};

// Whether the flags of IMFMediaType::IsEqual say that two types differ in user data at most.
constexpr bool IsSameFormat(DWORD equalFlags) {
    constexpr DWORD wanted =
        MF_MEDIATYPE_EQUAL_MAJOR_TYPES | MF_MEDIATYPE_EQUAL_FORMAT_TYPES | MF_MEDIATYPE_EQUAL_FORMAT_DATA;
    return (equalFlags & wanted) == wanted;
}

}  // namespace cvdmft
