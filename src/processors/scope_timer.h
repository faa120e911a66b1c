#pragma once

#include <ctime>
#include <string_view>

namespace cvdmft {

// Times a scope. The last 100 durations of the scopes named "YUY2ToJpeg" and "JpegToYUY2" are kept for a debugger to
// look at. Any thread may use one.
class ScopeTimer {
public:
    explicit ScopeTimer(std::string_view name) : m_name(name) {}
    ~ScopeTimer();

    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    const std::string_view m_name;
    const std::clock_t m_start = std::clock();
};

}  // namespace cvdmft
