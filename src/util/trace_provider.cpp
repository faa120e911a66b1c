#include "util/trace_provider.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "platform/win32.h"
#include "util/trace.h"

#include <evntrace.h>

namespace cvdmft {
namespace {

constexpr GUID kControlGuid = "27CA4CEF-517B-430B-94A5-6EB210AB2D81"_guid;

constexpr GUID kLineMessages = "9E70EB53-9BB7-3D3E-3E35-CC6F425E01A4"_guid;
constexpr USHORT kNarrowLine = 10;
constexpr USHORT kWideLine = 11;

constexpr GUID kModuleMessages = "BFDC93B7-009D-3A95-FB38-49604E63708F"_guid;
constexpr USHORT kModuleStarted = 10;
constexpr USHORT kModuleStopped = 11;

constexpr ULONG kMessageFlags =
    TRACE_MESSAGE_SEQUENCE | TRACE_MESSAGE_GUID | TRACE_MESSAGE_TIMESTAMP | TRACE_MESSAGE_SYSTEMINFO;
constexpr ULONG kLineFlag = 0x1;

TRACEHANDLE g_registration = 0;
std::atomic<TRACEHANDLE> g_logger = 0;
std::atomic<bool> g_enabled = false;

ULONG WINAPI OnTraceControl(WMIDPREQUESTCODE request, void*, ULONG* size, void* buffer) {
    *size = 0;
    if (request == WMI_ENABLE_EVENTS) {
        const TRACEHANDLE logger = GetTraceLoggerHandle(buffer);
        g_logger = logger;
        g_enabled =
            (GetTraceEnableFlags(logger) & kLineFlag) != 0 && GetTraceEnableLevel(logger) >= TRACE_LEVEL_INFORMATION;
    } else if (request == WMI_DISABLE_EVENTS) {
        g_enabled = false;
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    return ERROR_SUCCESS;
}

// The arguments are pairs of an address and a size.
template <typename... Args>
void Emit(GUID messages, USHORT number, Args... args) {
    if (IsTraceEnabled()) {
        TraceMessage(g_logger, kMessageFlags, &messages, number, args..., nullptr);
    }
}

void EmitTraceLineA(const char* line) {
    Emit(kLineMessages, kNarrowLine, line, std::strlen(line) + 1);
}

void EmitTraceLineW(const wchar_t* line) {
    Emit(kLineMessages, kWideLine, line, (std::wcslen(line) + 1) * sizeof(wchar_t));
}

}  // namespace

void RegisterTraceProvider() {
    TRACE_GUID_REGISTRATION registration{&kControlGuid, nullptr};
    RegisterTraceGuidsW(OnTraceControl, nullptr, &kControlGuid, 1, &registration, nullptr, nullptr, &g_registration);
    Emit(kModuleMessages, kModuleStarted);
}

void UnregisterTraceProvider() {
    Emit(kModuleMessages, kModuleStopped);
    g_enabled = false;
    if (g_registration != 0) {
        UnregisterTraceGuids(g_registration);
        g_registration = 0;
    }
}

bool IsTraceEnabled() {
    return g_enabled;
}

TraceStamp CurrentTraceStamp() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {GetCurrentThreadId(), now.wMinute, now.wSecond, now.wMilliseconds};
}

// MinGW's own printf follows C99 and would garble "%S", "%ws" and "%I64d", so these use the Windows runtime's.
// A line that is too long is cut; the last character of the buffer stays zero.

void WriteTraceLine(const char* format, ...) {
    char line[1024] = {};
    va_list args;
    va_start(args, format);
    _vsnprintf(line, std::size(line) - 1, format, args);
    va_end(args);
    EmitTraceLineA(line);
}

void WriteTraceLine(const wchar_t* format, ...) {
    wchar_t line[256] = {};
    va_list args;
    va_start(args, format);
    _vsnwprintf(line, std::size(line) - 1, format, args);
    va_end(args);
    EmitTraceLineW(line);
}

}  // namespace cvdmft
