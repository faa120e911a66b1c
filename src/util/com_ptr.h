#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "platform/win32.h"

namespace cvdmft {

// Owns one reference to a COM object. A raw interface pointer anywhere else is borrowed for the call.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* object) : m_object(object) {
        if (m_object) {
            m_object->AddRef();
        }
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(other.Detach()) {}
    template <std::derived_from<T> Derived>
    ComPtr(const ComPtr<Derived>& other) : ComPtr(other.Get()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference that the caller holds.
    static ComPtr Adopt(T* object) {
        ComPtr result;
        result.m_object = object;
        return result;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(const ComPtr&) const = default;

    void Reset() {
        if (T* object = Detach()) {
            object->Release();
        }
    }

    // Empties the pointer and gives its address for an out argument.
    T** Put() {
        Reset();
        return &m_object;
    }

    // Hands the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

    // Fills an out argument with a reference of its own.
    template <typename Interface>
    void CopyTo(Interface** out) const {
        *out = ComPtr(*this).Detach();
    }

private:
    T* m_object = nullptr;
};

// Another interface of `object`; empty if it has none or is null.
template <typename Interface, typename T>
ComPtr<Interface> Query(T* object) {
    ComPtr<Interface> result;
    if (object) {
        object->QueryInterface(IID_PPV_ARGS(result.Put()));
    }
    return result;
}

template <typename T>
ULONG ReferenceCount(T* object) {
    object->AddRef();
    return object->Release();
}

struct CoTaskMemDeleter {
    void operator()(void* block) const { CoTaskMemFree(block); }
};

// Owns a block that a COM call has allocated for its caller.
template <typename T>
using CoTaskMemPtr = std::unique_ptr<T, CoTaskMemDeleter>;

}  // namespace cvdmft
