#pragma once

#include "platform/win32.h"

namespace cvdmft {

// The IMFTransform face of a device transform. The frame server only reads streams and attributes through it.
// The two interfaces have methods of the same signature that must answer differently, so a class cannot simply
// derive from both: this one is a member of the transform and shares its identity and reference count.
template <typename Transform>
class TransformFace final : public IMFTransform {
public:
    explicit TransformFace(Transform& owner) : m_owner(owner) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override { return m_owner.QueryInterface(iid, out); }
    STDMETHODIMP_(ULONG) AddRef() override { return m_owner.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_owner.Release(); }

    STDMETHODIMP GetAttributes(IMFAttributes** attributes) override { return m_owner.GetAttributes(attributes); }
    STDMETHODIMP GetStreamCount(DWORD* inputs, DWORD* outputs) override {
        return m_owner.GetStreamCount(inputs, outputs);
    }
    STDMETHODIMP GetStreamIDs(DWORD inputCapacity, DWORD* inputIds, DWORD outputCapacity, DWORD* outputIds) override {
        return m_owner.GetStreamIDs(inputCapacity, inputIds, outputCapacity, outputIds);
    }
    STDMETHODIMP GetInputStreamAttributes(DWORD stream, IMFAttributes** attributes) override {
        return m_owner.GetInputStreamAttributesEx(stream, attributes);
    }
    STDMETHODIMP GetOutputStreamAttributes(DWORD stream, IMFAttributes** attributes) override {
        return m_owner.GetOutputStreamAttributesEx(stream, attributes);
    }
    STDMETHODIMP GetInputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) override {
        return m_owner.GetInputAvailableType(stream, index, type);
    }
    STDMETHODIMP GetOutputAvailableType(DWORD stream, DWORD index, IMFMediaType** type) override {
        return m_owner.GetOutputAvailableType(stream, index, type);
    }
    STDMETHODIMP GetOutputCurrentType(DWORD stream, IMFMediaType** type) override {
        return m_owner.GetOutputCurrentType(stream, type);
    }
    STDMETHODIMP ProcessEvent(DWORD stream, IMFMediaEvent* event) override {
        return m_owner.ProcessEvent(stream, event);
    }

    STDMETHODIMP GetStreamLimits(DWORD*, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStreamInfo(DWORD, MFT_INPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStreamInfo(DWORD, MFT_OUTPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteInputStream(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP AddInputStreams(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetInputType(DWORD, IMFMediaType*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputType(DWORD, IMFMediaType*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputCurrentType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStatus(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputBounds(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE, ULONG_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessInput(DWORD, IMFSample*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessOutput(DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER*, DWORD*) override { return E_NOTIMPL; }

private:
    Transform& m_owner;
};

}  // namespace cvdmft
