/*
 * Thins out per-frame calls into occasional polls of the cover sensor.
 */
#include "framepath/library/privacy_poll.h"

namespace cvdmft {
namespace {

constexpr uint32_t kCallsPerPoll = 15;

}  // namespace

void PrivacyPoll::PollPrivacyState() {
    // Counting starts at 0, so the first poll comes on call 15, not at once.
    if (++m_calls == kCallsPerPoll) {
        m_calls = 0;
        m_sensor.Poll(CoverSensor::Form::Occasional);
    }
}

}  // namespace cvdmft
