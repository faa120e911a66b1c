// The debug trace. Every line leaves as a software-trace message; any thread may write at any time.
//
// The macros do not evaluate their arguments while nobody listens, and check them against the format at
// compile time. Formats follow the Windows runtime: "%s" is text of the format's own width, "%S" of the other.
// This header includes nothing of Windows, so that the pixel code can use it.
#pragma once

#include <cstdint>
#include <ctime>
#include <type_traits>

#include "util/trace_format.h"

namespace cvdmft {

// Who writes a line, and when by the local clock.
struct TraceStamp {
    uint32_t threadId;
    int minute;
    int second;
    int millisecond;
};

// The destination of the trace: the trace provider in the DLL.
bool IsTraceEnabled();
TraceStamp CurrentTraceStamp();
void WriteTraceLine(const char* format, ...);
void WriteTraceLine(const wchar_t* format, ...);

namespace trace_detail {

template <typename... Args>
void Print(CheckedFormat<char, std::type_identity_t<Args>...> format, Args... args) {
    WriteTraceLine(format.text, args...);
}

template <typename... Args>
void PrintWide(CheckedFormat<wchar_t, std::type_identity_t<Args>...> format, Args... args) {
    WriteTraceLine(format.text, args...);
}

template <typename... Args>
void PrintAt(CheckedFormat<char, uint32_t, int, int, int, const char*, int, std::type_identity_t<Args>...> format,
             const char* function, int line, Args... args) {
    const TraceStamp now = CurrentTraceStamp();
    WriteTraceLine(format.text, now.threadId, now.minute, now.second, now.millisecond, function, line, args...);
}

}  // namespace trace_detail

#define DbgPrint(...) (::cvdmft::IsTraceEnabled() ? ::cvdmft::trace_detail::Print(__VA_ARGS__) : void())
#define DbgPrintW(...) (::cvdmft::IsTraceEnabled() ? ::cvdmft::trace_detail::PrintWide(__VA_ARGS__) : void())

// A line that begins with the thread, the time, the function and the source line.
#define DbgPrintAt(...) DbgPrintAtLine(__LINE__, __VA_ARGS__)

// The same with a number of the caller's own in place of the source line.
#define DbgPrintAtLine(line, ...) \
    DbgPrintLocated(::cvdmft::trace_detail::FunctionName(__PRETTY_FUNCTION__).c_str(), line, __VA_ARGS__)

// The same in the name of another function: for a step of that function, or a routine that serves many.
#define DbgPrintAs(function, ...) DbgPrintLocated(function, __LINE__, __VA_ARGS__)

// What the three above write.
#define DbgPrintLocated(function, line, format, ...)                                                                 \
    (::cvdmft::IsTraceEnabled() ? ::cvdmft::trace_detail::PrintAt("[%05d][%02d:%02d:%03d][%s@%d] " format, function, \
                                                                  line __VA_OPT__(, ) __VA_ARGS__)                   \
                                : void())

// Traces the entry to a function and, however it is left, the exit with the time it took.
class TraceScope {
public:
    explicit TraceScope(const char* name) : m_name(name) { TraceEnter(); }
    ~TraceScope() { TraceLeave(); }

    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    static constexpr std::clock_t kNotTimed = -1;

    void TraceEnter() {
        if (IsTraceEnabled()) {
            m_start = std::clock();
            const TraceStamp now = CurrentTraceStamp();
            DbgPrint("[%05d][%02d:%02d:%02d][->%s]\n", now.threadId, now.minute, now.second, now.millisecond, m_name);
        }
    }

    void TraceLeave() const {
        if (m_start != kNotTimed) {
            const TraceStamp now = CurrentTraceStamp();
            DbgPrint("[%05d][%02d:%02d:%02d][<-%s][elapsed %d ms]\n", now.threadId, now.minute, now.second,
                     now.millisecond, m_name,
                     static_cast<int>(int64_t{std::clock() - m_start} * 1000 / CLOCKS_PER_SEC));
        }
    }

    const char* m_name;
    std::clock_t m_start = kNotTimed;
};

}  // namespace cvdmft
