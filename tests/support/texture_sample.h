#pragma once

#include "host/check.h"
#include "util/com_object.h"

namespace cvdmft::test {

// Says that it holds a Direct3D 11 texture. The texture can only be released, and there are no pixels.
class TextureBuffer final : public ComObject<IMFMediaBuffer, IMFDXGIBuffer> {
public:
    STDMETHODIMP GetResource(REFIID, void** texture) override { return QueryInterface(IID_IUnknown, texture); }
    STDMETHODIMP GetSubresourceIndex(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUnknown(REFIID, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP SetUnknown(REFIID, IUnknown*) override { return E_NOTIMPL; }
    STDMETHODIMP Lock(BYTE**, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unlock() override { return E_NOTIMPL; }
    STDMETHODIMP GetCurrentLength(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetCurrentLength(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetMaxLength(DWORD*) override { return E_NOTIMPL; }
};

inline ComPtr<IMFSample> MakeTextureSample() {
    ComPtr<IMFSample> sample;
    host::Check(MFCreateSample(sample.Put()), "MFCreateSample");
    sample->AddBuffer(MakeCom<TextureBuffer>().Get());
    return sample;
}

}  // namespace cvdmft::test
