#pragma once

#include <string_view>
#include <vector>

#include "host/camera_model.h"

namespace cvdmft::bench {

// What must have become of a frame, or its time means nothing.
enum class Outcome { Unchanged, Changed, LessNoise };

struct Setting {
    host::Control control;
    LONG value = 0;
};

// A camera with its controls set. It delivers YUY2, at any size.
struct Workload {
    std::string_view name;
    host::CameraModel camera;
    std::vector<Setting> settings{};
    // How many processors must run on each colour frame.
    int processors = 1;
    Outcome outcome = Outcome::Changed;
    bool showsFaceOutline = false;
    bool realtime = false;

    bool Sets(host::Control control) const;
};

// Throws for an unknown name.
Workload NamedWorkload(std::string_view name);

}  // namespace cvdmft::bench
