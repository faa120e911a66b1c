#pragma once

#include "controllers/property_list.h"
#include "device/transform_state.h"

namespace cvdmft {

void RegisterRoiControls(PropertyList& properties);

// Registers the extended controls that this camera can back. The rest are left to its driver.
void RegisterExtendedControls(PropertyList& properties, const TransformState& state);

}  // namespace cvdmft
