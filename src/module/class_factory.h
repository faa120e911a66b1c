/*
 * Hands COM clients new objects through a creator function, while a shared atomic counter goes up
 * for each living factory and each server lock, and down again when one ends.
 */
#pragma once

#include <atomic>

#include "util/com_object.h"

namespace cvdmft {

inline std::atomic<int> g_serverLockCount = 0;

inline void IncrementLockCount() {
    ++g_serverLockCount;
}

inline void DecrementLockCount() {
    --g_serverLockCount;
}

using InstanceCreator = HRESULT (*)(REFIID iid, void** out);

class CClassFactory final : public ComObject<IClassFactory> {
public:
    explicit CClassFactory(InstanceCreator creator) : m_creator(creator) { IncrementLockCount(); }
    ~CClassFactory() override { DecrementLockCount(); }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        // Aggregation is refused with the caller's pointer cleared; without an outer object, `out`
        // is left to the creator.
        if (outer && out) {
            *out = nullptr;
        }
        return outer ? CLASS_E_NOAGGREGATION : m_creator(iid, out);
    }

    STDMETHODIMP LockServer(BOOL lock) override {
        lock ? IncrementLockCount() : DecrementLockCount();
        return S_OK;
    }

private:
    InstanceCreator m_creator;
};

}  // namespace cvdmft
