#pragma once

#include <string>
#include <vector>

namespace cvdmft::test {

// Switches the pixel code's trace on for the calling thread and collects its lines.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();

    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace cvdmft::test
