#pragma once

#include <map>
#include <vector>

#include "util/handle.h"
#include "util/ks_request.h"

namespace cvdmft {

// A registry of clients' events by id, which can also disable them. Its owner serialises the calls.
class CDMFTEventHandler {
public:
    // The form of IKsControl::KsEvent: a request without an event disables the one that has its data.
    HRESULT RegisterEvent(const KsRequest& request);
    HRESULT SignalOneShotEvent(ULONG id);
    HRESULT SignalRegularEvent(ULONG id);
    void ClearEvents();

private:
    struct EventRecord {
        ULONG id;
        const void* data;  // Only compared: the client knows the event by this address.
        UniqueHandle handle;
    };

    HRESULT EnableEvent(const KsRequest& request);
    HRESULT DisableEvent(const void* data);

    std::map<ULONG, UniqueHandle> m_oneShotEvents;
    std::vector<EventRecord> m_regularEvents;
};

}  // namespace cvdmft
