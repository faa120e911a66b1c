#pragma once

#include <memory>

#include "platform/win32.h"

namespace cvdmft {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Owns a kernel handle; empty is null, never INVALID_HANDLE_VALUE.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// Takes what CreateFileW gave, which fails with INVALID_HANDLE_VALUE rather than null.
inline UniqueHandle OwnFile(HANDLE file) {
    return UniqueHandle(file != INVALID_HANDLE_VALUE ? file : nullptr);
}

// An unnamed Win32 event, not signalled at first. False if it could not be created.
class Event {
public:
    enum class Kind { AutoReset, ManualReset };

    explicit Event(Kind kind) : m_handle(CreateEventW(nullptr, kind == Kind::ManualReset, FALSE, nullptr)) {}

    explicit operator bool() const { return m_handle != nullptr; }
    HANDLE Get() const { return m_handle.get(); }

    bool Set() const { return SetEvent(Get()); }
    bool Reset() const { return ResetEvent(Get()); }
    bool Wait(DWORD milliseconds) const { return WaitForSingleObject(Get(), milliseconds) == WAIT_OBJECT_0; }

private:
    UniqueHandle m_handle;
};

}  // namespace cvdmft
