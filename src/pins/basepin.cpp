#include "pins/basepin.h"

#include "platform/guids.h"
#include "util/result.h"

namespace cvdmft {

STDMETHODIMP CBasePin::QueryInterface(REFIID iid, void** out) {
    RETURN_IF_NULL(out, E_POINTER);
    return ForwardedAttributes::QueryInterface(iid, out);
}

HRESULT CBasePin::GetAttributes(IMFAttributes** attributes) {
    RETURN_IF_NULL(attributes, E_INVALIDARG);
    RETURN_IF_FAILED(QueryInterface(IID_PPV_ARGS(attributes)));
    return S_OK;
}

GUID CBasePin::Category() {
    GUID category;
    return SUCCEEDED(GetGUID(MF_DEVICESTREAM_STREAM_CATEGORY, &category)) ? category : GUID{};
}

void CBasePin::Close() {
    SetStreamControl(nullptr);
}

HRESULT CBasePin::AddMediaType(IMFMediaType* type, DWORD* index) {
    RETURN_IF_NULL(type, E_INVALIDARG);
    const ScopedLock lock(m_lock);
    m_mediaTypes.emplace_back(type);
    if (index) {
        *index = static_cast<DWORD>(m_mediaTypes.size() - 1);
    }
    return S_OK;
}

HRESULT CBasePin::GetMediaType(DWORD index, IMFMediaType** type) {
    RETURN_IF_NULL(type, E_INVALIDARG);
    *type = nullptr;
    const ScopedLock lock(m_lock);
    if (index >= m_mediaTypes.size()) {
        RETURN_FAILURE(MF_E_NO_MORE_TYPES);
    }
    m_mediaTypes[index].CopyTo(type);
    return S_OK;
}

HRESULT CBasePin::GetCurrentMediaType(IMFMediaType** type) {
    RETURN_IF_NULL(type, E_INVALIDARG);
    *type = CurrentType().Detach();
    return *type ? S_OK : MF_E_TRANSFORM_TYPE_NOT_SET;
}

ComPtr<IMFMediaType> CBasePin::CurrentType() {
    const ScopedLock lock(m_lock);
    return m_currentType;
}

bool CBasePin::IsMediaTypeSupported(IMFMediaType* type, ComPtr<IMFMediaType>* matched) {
    const TraceScope trace("CBasePin::IsMediaTypeSupported");
    if (!type) {
        LogNullptrError(E_INVALIDARG);
        return false;
    }
    const ScopedLock lock(m_lock);
    HRESULT hr = S_FALSE;
    ComPtr<IMFMediaType> match;
    for (const ComPtr<IMFMediaType>& listed : m_mediaTypes) {
        DWORD equal = 0;
        hr = listed->IsEqual(type, &equal);
        if (FAILED(hr)) {
            LogFailedError(hr);
            break;
        }
        if (hr == S_OK || IsSameFormat(equal)) {
            match = listed;
            hr = S_OK;
            break;
        }
    }
    DbgPrint("<DMFT> IsMediaTypeSupported hr=0x%08X\n", hr);
    if (matched) {
        *matched = match;
    }
    return hr == S_OK;
}

STDMETHODIMP CBasePin::KsProperty(PKSPROPERTY property, ULONG propertyLength, void* data, ULONG dataLength,
                                  ULONG* bytesReturned) {
    const ComPtr<IKsControl> control = StreamControl();
    return control ? control->KsProperty(property, propertyLength, data, dataLength, bytesReturned) : E_NOTIMPL;
}

ComPtr<IKsControl> CBasePin::StreamControl() {
    const ScopedLock lock(m_controlLock);
    return m_streamControl;
}

void CBasePin::SetStreamControl(ComPtr<IKsControl> control) {
    const ScopedLock lock(m_controlLock);
    std::swap(m_streamControl, control);
}

}  // namespace cvdmft
