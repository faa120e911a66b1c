#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "host/journal.h"
#include "platform/win32.h"

namespace cvdmft::host {

// The calls that reach the stand-ins of Direct3D and of the system's transforms. Each is known by the name of its
// function, method or message: "MFTEnum2", "SetInputType", "COMMAND_FLUSH". Any thread may call.
class SystemCalls {
public:
    // The next `count` calls give `result` and do nothing.
    void Fail(const std::string& name, HRESULT result = E_FAIL, int count = 1);
    // Calls stop on entry until Resume.
    void Hold(std::string name);
    void Resume() { Hold({}); }
    void Reset();

    // The record: the name and, where there are any, a space and the arguments. A call enters it before it is held.
    std::vector<std::string> All() const { return m_record.All(); }
    int Count(std::string_view start) const;
    bool WaitFor(std::string_view start, int count = 1) const;

    // For the stand-ins, which hold no lock meanwhile.
    HRESULT Enter(const std::string& name, const std::string& arguments = {});

private:
    struct Failure {
        HRESULT result = S_OK;
        int count = 0;
    };

    Journal<std::string> m_record;
    Monitor m_mutex;  // Guards the members below.
    std::map<std::string, Failure> m_failures;
    std::string m_held;
};

inline SystemCalls g_systemCalls;

// Begins a stand-in: records the call, and ends it if it is to fail.
#define ENTER_SYSTEM_CALL(...)                                                           \
    do {                                                                                 \
        if (const HRESULT planned = g_systemCalls.Enter(__VA_ARGS__); planned != S_OK) { \
            return planned;                                                              \
        }                                                                                \
    } while (false)

}  // namespace cvdmft::host
