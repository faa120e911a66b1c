#include "host/trace_log.h"

#include <atomic>
#include <cstdarg>
#include <filesystem>

#include "host/patch.h"

#include <evntrace.h>

namespace cvdmft::host {
namespace {

constexpr GUID kProvider = "27CA4CEF-517B-430B-94A5-6EB210AB2D81"_guid;
constexpr TRACEHANDLE kLogger = 7;
constexpr USHORT kWideLine = 11;

std::atomic<TraceLog*> g_log = nullptr;
std::atomic<WMIDPREQUEST> g_provider = nullptr;
std::atomic<bool> g_enabled = false;
std::atomic<UCHAR> g_level = 0;
std::atomic<ULONG> g_flags = 0;

void TellProvider() {
    if (const WMIDPREQUEST provider = g_provider) {
        WNODE_HEADER header{};
        ULONG size = sizeof(header);
        provider(g_enabled ? WMI_ENABLE_EVENTS : WMI_DISABLE_EVENTS, nullptr, &size, &header);
    }
}

ULONG WINAPI Register(WMIDPREQUEST provider, void*, const GUID* guid, ULONG, PTRACE_GUID_REGISTRATION, LPCWSTR, LPCWSTR,
                      TRACEHANDLE* registration) {
    *registration = 1;
    if (*guid == kProvider) {
        g_provider = provider;
        TellProvider();
    }
    return ERROR_SUCCESS;
}

ULONG WINAPI Unregister(TRACEHANDLE) {
    g_provider = nullptr;
    return ERROR_SUCCESS;
}

// A text is as long as its sender says, less the terminator, so a wrong length shows.
std::string TextOf(USHORT number, const void* text, size_t bytes) {
    if (!text) {
        return "message " + std::to_string(number);
    }
    if (number == kWideLine) {
        return std::filesystem::path(std::wstring(static_cast<const wchar_t*>(text), bytes / sizeof(wchar_t) - 1))
            .string();
    }
    return {static_cast<const char*>(text), bytes - 1};
}

ULONG Message(TRACEHANDLE logger, ULONG, const GUID*, USHORT number, ...) {
    va_list args;
    va_start(args, number);
    const void* text = va_arg(args, const void*);
    const size_t bytes = text ? va_arg(args, size_t) : 0;
    va_end(args);
    if (TraceLog* log = g_log; log && logger == kLogger) {
        log->Receive(TextOf(number, text, bytes), text && number == kWideLine);
    }
    return ERROR_SUCCESS;
}

auto Containing(std::string_view text) {
    return [text](const std::string& line) { return line.find(text) != line.npos; };
}

}  // namespace

// The provider registers while its module loads, which is too early for a patch of that module's imports.
TraceLog::TraceLog() {
    g_enabled = false;
    g_log = this;
    REPLACE_FUNCTION("advapi32", RegisterTraceGuidsW, Register);
    REPLACE_FUNCTION("advapi32", UnregisterTraceGuids, Unregister);
    REPLACE_FUNCTION("advapi32", GetTraceLoggerHandle, [](void*) { return kLogger; });
    REPLACE_FUNCTION("advapi32", GetTraceEnableLevel, [](TRACEHANDLE) { return g_level.load(); });
    REPLACE_FUNCTION("advapi32", GetTraceEnableFlags, [](TRACEHANDLE) { return g_flags.load(); });
    ReplaceFunction(SystemAddress("advapi32", "TraceMessage"), reinterpret_cast<void*>(Message));
}

TraceLog::~TraceLog() {
    g_log = nullptr;
}

void TraceLog::Enable(UCHAR level, ULONG flags) {
    g_level = level;
    g_flags = flags;
    g_enabled = true;
    TellProvider();
}

void TraceLog::Disable() {
    g_enabled = false;
    TellProvider();
}

std::vector<std::string> TraceLog::LinesWith(std::string_view text) const {
    return m_lines.Find(Containing(text));
}

bool TraceLog::WaitFor(std::string_view text, int count) const {
    return m_lines.WaitFor(Containing(text), count);
}

void TraceLog::Listen(Listener listener) {
    const std::lock_guard lock(m_monitor);
    m_listener = std::move(listener);
}

void TraceLog::Receive(const std::string& line, bool wide) {
    std::unique_lock lock(m_monitor);
    const Listener listener = m_listener;
    lock.unlock();
    if (wide) {
        m_wideLines.Add(line);
    }
    m_lines.Add(line);
    if (listener) {
        listener(line);
    }
}

}  // namespace cvdmft::host
