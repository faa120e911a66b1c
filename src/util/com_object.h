#pragma once

#include <atomic>
#include <tuple>
#include <utility>

#include "util/com_ptr.h"

namespace cvdmft {

// The objects of this module that are alive. Its code must stay loaded while anybody may still call one.
inline std::atomic<int> g_objectCount = 0;

// Implements IUnknown for a class with the given interfaces; the first is its identity. Create it with MakeCom.
template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = iid == __uuidof(IUnknown) ? Identity() : nullptr;
        ((*out = iid == __uuidof(Interfaces) ? static_cast<Interfaces*>(this) : *out), ...);
        if (!*out) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override {
        const ULONG remaining = --m_references;
        if (remaining == 0) {
            delete this;
        }
        return remaining;
    }

    IUnknown* Identity() { return static_cast<std::tuple_element_t<0, std::tuple<Interfaces...>>*>(this); }

protected:
    ComObject() { ++g_objectCount; }
    virtual ~ComObject() { --g_objectCount; }

private:
    std::atomic<ULONG> m_references = 0;
};

template <typename T, typename... Args>
ComPtr<T> MakeCom(Args&&... args) {
    return ComPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace cvdmft
