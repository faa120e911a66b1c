#include "processors/scope_timer.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace cvdmft {
namespace {

// A ring, so that a destructor can add to it without a lock or an allocation.
struct RecentDurations {
    void Add(uint32_t duration) { milliseconds[count++ % milliseconds.size()] = duration; }

    std::array<std::atomic<uint32_t>, 100> milliseconds{};
    std::atomic<uint64_t> count = 0;
};

RecentDurations g_encodeDurations;
RecentDurations g_decodeDurations;

}  // namespace

ScopeTimer::~ScopeTimer() {
    const auto elapsed = static_cast<uint32_t>(int64_t{std::clock() - m_start} * 1000 / CLOCKS_PER_SEC);
    if (m_name == "YUY2ToJpeg") {
        g_encodeDurations.Add(elapsed);
    } else if (m_name == "JpegToYUY2") {
        g_decodeDurations.Add(elapsed);
    }
}

}  // namespace cvdmft
