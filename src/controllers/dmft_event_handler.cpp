#include "controllers/dmft_event_handler.h"

#include <algorithm>

#include "controllers/baseevent.h"
#include "util/result.h"

namespace cvdmft {

HRESULT CDMFTEventHandler::RegisterEvent(const KsRequest& request) {
    if (request.property) {
        RETURN_IF_FAILED(CheckEventLength(request));
    }
    if (!request.data) {
        RETURN_FAILURE(E_INVALIDARG);
    }
    return ExceptionBoundary([&] { return request.property ? EnableEvent(request) : DisableEvent(request.data); });
}

HRESULT CDMFTEventHandler::EnableEvent(const KsRequest& request) {
    const ULONG id = request.property->Id;
    const bool regular = request.Has(KSEVENT_TYPE_ENABLE);
    if (!regular && !request.Has(KSEVENT_TYPE_ONESHOT)) {
        RETURN_FAILURE(E_NOTIMPL);
    }
    if (regular ? std::ranges::count(m_regularEvents, request.data, &EventRecord::data) != 0
                : m_oneShotEvents.contains(id)) {
        RETURN_FAILURE(HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    }

    UniqueHandle handle;
    RETURN_IF_FAILED(DuplicateClientEvent(request, handle));
    if (regular) {
        m_regularEvents.push_back({id, request.data, std::move(handle)});
    } else {
        m_oneShotEvents.emplace(id, std::move(handle));
    }
    return S_OK;
}

HRESULT CDMFTEventHandler::DisableEvent(const void* data) {
    if (std::erase_if(m_regularEvents, [data](const EventRecord& record) { return record.data == data; }) == 0) {
        RETURN_FAILURE(HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    }
    return S_OK;
}

HRESULT CDMFTEventHandler::SignalOneShotEvent(ULONG id) {
    const auto found = m_oneShotEvents.find(id);
    if (found == m_oneShotEvents.end()) {
        RETURN_FAILURE(HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    }
    if (SetEvent(found->second.get())) {
        m_oneShotEvents.erase(found);
    }
    return S_OK;
}

HRESULT CDMFTEventHandler::SignalRegularEvent(ULONG id) {
    HRESULT hr = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    for (const EventRecord& record : m_regularEvents) {
        if (record.id == id) {
            SetEvent(record.handle.get());
            hr = S_OK;
        }
    }
    RETURN_IF_FAILED(hr);
    return S_OK;
}

void CDMFTEventHandler::ClearEvents() {
    m_oneShotEvents.clear();
    m_regularEvents.clear();
}

}  // namespace cvdmft
