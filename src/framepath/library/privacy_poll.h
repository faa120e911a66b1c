#pragma once

#include "framepath/cover_sensor.h"

namespace cvdmft {

// Follows the cover sensor without a thread, for a caller that comes with every frame.
class PrivacyPoll {
public:
    explicit PrivacyPoll(IStreamServices& services) : m_sensor(services) {}

    // Every fifteenth call polls.
    void PollPrivacyState();

private:
    CoverSensor m_sensor;
    uint32_t m_calls = 0;
};

}  // namespace cvdmft
