#include "controllers/baseevent.h"

#include "util/result.h"

namespace cvdmft {

HRESULT DuplicateClientEvent(const KsRequest& request, UniqueHandle& duplicate) {
    const auto* data = request.Payload<const KSEVENTDATA>();
    RETURN_IF_NULL(data && data->EventHandle.Event, E_INVALIDARG);
    const HANDLE process = GetCurrentProcess();
    HANDLE handle = nullptr;
    if (!DuplicateHandle(process, data->EventHandle.Event, process, &handle, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        const DWORD error = GetLastError();
        RETURN_FAILURE(HRESULT_FROM_WIN32(error));
    }
    duplicate.reset(handle);
    return S_OK;
}

HRESULT CheckEventLength(const KsRequest& request) {
    if (request.propertyLength >= sizeof(KSEVENT)) {
        return S_OK;
    }
    RETURN_IF_NULL(request.bytesReturned, E_INVALIDARG);
    const HRESULT hr = request.NeedsBytes(sizeof(KSEVENT));
    RETURN_FAILURE(hr);
}

bool BaseEvent::ExpectMatch(const GUID& set, ULONG id) const {
    if (!IsMatch(set, id)) {
        DbgPrint("<DMFT> Event id %d is not found!\n", id);
    }
    return IsMatch(set, id);
}

HRESULT OneShotEvent::HandleEvent(const GUID& set, ULONG id) {
    const TraceScope trace("OneShotEvent::HandleEvent");
    if (!ExpectMatch(set, id)) {
        return E_NOTIMPL;
    }
    DbgPrint("<DMFT> Handle OneShotEvent, m_hHandle=0x%p\n", m_hHandle.get());
    SetEvent(m_hHandle.get());
    m_hHandle.reset();
    return S_OK;
}

HRESULT RegularEvent::HandleEvent(const GUID& set, ULONG id) {
    const TraceScope trace("RegularEvent::HandleEvent");
    if (!ExpectMatch(set, id)) {
        return E_NOTIMPL;
    }
    SetEvent(m_hHandle.get());
    return S_OK;
}

}  // namespace cvdmft
