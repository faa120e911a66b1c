/*
 * Implements the trace functions so that each line lands in the capture registered by the calling
 * thread; without one, tracing reads as off.
 */
#include "support/native_trace.h"

#include <cstdarg>
#include <cstdio>

#include "util/trace.h"

namespace cvdmft {
namespace {

thread_local test::TraceCapture* g_capture = nullptr;

}  // namespace

test::TraceCapture::TraceCapture() {
    g_capture = this;
}

test::TraceCapture::~TraceCapture() {
    g_capture = nullptr;
}

bool IsTraceEnabled() {
    return g_capture != nullptr;
}

TraceStamp CurrentTraceStamp() {
    return {};
}

// Needs a live capture on this thread. Longer lines are cut to 1023 characters.
void WriteTraceLine(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    g_capture->lines.emplace_back(line);
}

}  // namespace cvdmft
