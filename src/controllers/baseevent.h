// The events that clients register to learn when an asynchronous control has completed.
#pragma once

#include <utility>

#include "util/handle.h"
#include "util/ks_request.h"

namespace cvdmft {

// Takes a handle of our own to the event in a request's data, since the client may close its own at any time.
HRESULT DuplicateClientEvent(const KsRequest& request, UniqueHandle& duplicate);

// Refuses an event request whose header is incomplete, with the size that it needs.
HRESULT CheckEventLength(const KsRequest& request);

class BaseEvent {
public:
    BaseEvent(const KSEVENT& event, UniqueHandle handle)
        : m_hHandle(std::move(handle)), m_set(event.Set), m_id(event.Id) {}
    virtual ~BaseEvent() = default;

    bool IsMatch(const GUID& set, ULONG id) const { return id == m_id && set == m_set; }
    // Signals the client if the event matches; E_NOTIMPL otherwise.
    virtual HRESULT HandleEvent(const GUID&, ULONG) { return E_NOTIMPL; }
    // Whether the event is used up by one signal.
    virtual bool IsOneShotMatch(const GUID&, ULONG) const { return false; }

protected:
    // IsMatch, with a line in the trace if not.
    bool ExpectMatch(const GUID& set, ULONG id) const;

    UniqueHandle m_hHandle;

private:
    GUID m_set;
    ULONG m_id;
};

class OneShotEvent final : public BaseEvent {
public:
    using BaseEvent::BaseEvent;

    HRESULT HandleEvent(const GUID& set, ULONG id) override;
    bool IsOneShotMatch(const GUID& set, ULONG id) const override { return ExpectMatch(set, id); }
};

class RegularEvent final : public BaseEvent {
public:
    using BaseEvent::BaseEvent;

    HRESULT HandleEvent(const GUID& set, ULONG id) override;
};

}  // namespace cvdmft
