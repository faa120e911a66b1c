#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/journal.h"
#include "platform/win32.h"

namespace cvdmft::host {

// The trace consumer. There is one at a time, made before the provider registers. Any thread may call.
class TraceLog {
public:
    // Runs on the thread that writes the line, inside whatever the DLL is doing.
    using Listener = std::function<void(const std::string& line)>;

    TraceLog();
    ~TraceLog();

    void Enable(UCHAR level = 4, ULONG flags = 1);
    void Disable();

    // A message without text appears as "message 10". Wide lines are here too, as narrow text.
    std::vector<std::string> Lines() const { return m_lines.All(); }
    // Only the lines that went out as wide text (message 11).
    std::vector<std::string> WideLines() const { return m_wideLines.All(); }
    std::vector<std::string> LinesWith(std::string_view text) const;
    int Count(std::string_view text) const { return static_cast<int>(LinesWith(text).size()); }
    bool Has(std::string_view text) const { return Count(text) > 0; }
    bool WaitFor(std::string_view text, int count = 1) const;
    void Clear() {
        m_lines.Clear();
        m_wideLines.Clear();
    }

    // Replaces the listener; an empty one is none.
    void Listen(Listener listener);

    // For the stand-ins of the trace functions.
    void Receive(const std::string& line, bool wide = false);

private:
    Journal<std::string> m_lines;
    Journal<std::string> m_wideLines;
    Monitor m_monitor;  // Guards the listener.
    Listener m_listener;
};

}  // namespace cvdmft::host
