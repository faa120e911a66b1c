#pragma once

#include <any>
#include <array>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "util/com_ptr.h"

namespace cvdmft::host {

// A Windows Runtime object whose methods are given by slot number; all other slots answer E_NOTIMPL. It knows
// nothing of the DLL's declarations, so a method that is misplaced there fails here as it would on Windows.
class SlotObject {
public:
    static ComPtr<SlotObject> Make(const IID& iid) { return new SlotObject(iid); }
    static int LiveObjects() { return g_liveObjects; }

    template <int Slot, typename Method>
    void Define(Method method) {
        Install<Slot>(std::function(std::move(method)));
    }

    // Makes QueryInterface give `other` for its interface.
    void AddInterface(ComPtr<SlotObject> other) { m_others.push_back(std::move(other)); }

    ULONG AddRef() { return ++m_references; }
    ULONG Release() {
        const ULONG remaining = --m_references;
        if (remaining == 0) {
            delete this;
        }
        return remaining;
    }

private:
    static constexpr int kSlots = 33;
    static inline std::atomic<int> g_liveObjects = 0;

    explicit SlotObject(const IID& iid) : m_iid(iid) {
        ++g_liveObjects;
        m_slots.fill(reinterpret_cast<void*>(+[] { return E_NOTIMPL; }));
        Define<0>([this](const IID* wanted, SlotObject** out) { return QueryInterface(*wanted, out); });
        m_slots[1] = reinterpret_cast<void*>(+[](SlotObject* self) { return self->AddRef(); });
        m_slots[2] = reinterpret_cast<void*>(+[](SlotObject* self) { return self->Release(); });
    }
    ~SlotObject() { --g_liveObjects; }

    template <int Slot, typename... Args>
    void Install(std::function<HRESULT(Args...)> method) {
        m_methods[Slot] = std::move(method);
        m_slots[Slot] = reinterpret_cast<void*>(+[](SlotObject* self, Args... args) {
            return std::any_cast<std::function<HRESULT(Args...)>&>(self->m_methods[Slot])(args...);
        });
    }

    HRESULT QueryInterface(const IID& iid, SlotObject** out) {
        constexpr IID kInspectable = "AF86E2E0-B12D-4C6A-9C5A-D7AA65101E90"_guid;
        ComPtr<SlotObject> found = iid == m_iid || iid == IID_IUnknown || iid == kInspectable ? this : nullptr;
        for (const ComPtr<SlotObject>& other : m_others) {
            found = other->m_iid == iid ? other : found;
        }
        found.CopyTo(out);
        return found ? S_OK : E_NOINTERFACE;
    }

    void** const m_table = m_slots.data();  // First, where callers look for it.
    std::array<void*, kSlots> m_slots;
    std::array<std::any, kSlots> m_methods;
    const IID m_iid;
    std::vector<ComPtr<SlotObject>> m_others;
    std::atomic<ULONG> m_references = 0;

public:
    // What one stand-in needs of another that it is handed.
    std::any content;
};

}  // namespace cvdmft::host
