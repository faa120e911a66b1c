#pragma once

#include "device/transform_state.h"

namespace cvdmft {

// The lists of the device data that this PC is in, where they bear on the denoiser.
struct BiosFlags {
    bool noDenoise = false;
    bool denoise = false;
};

// Looks up the camera's profile, and applies its class, its sub-features and the module lists to the state.
void StartCustomize(TransformState& state, BiosFlags bios);

}  // namespace cvdmft
