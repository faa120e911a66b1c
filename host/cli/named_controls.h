// The controls that the command line knows by name.
#pragma once

#include <string>
#include <vector>

#include "host/cli/options.h"

namespace cvdmft::host {

// Those that the transform offers, each as "zoom=100..400".
std::vector<std::string> OfferedControls(IKsControl& target);

// Throws one line that says what is offered instead.
void Apply(IKsControl& target, const Setting& setting);

}  // namespace cvdmft::host
