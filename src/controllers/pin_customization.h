#pragma once

#include "controllers/basecontroller.h"
#include "controllers/property_list.h"

namespace cvdmft {

// What the modules of the `default_hue_saturation` list start with.
inline constexpr LONG kDefaultHue = 6;
inline constexpr LONG kDefaultSaturation = 60;

// Gives an output pin of a colour camera the processors of the camera's class, and registers the properties that
// steer them and the camera.
void InitCustomize(COutPin& pin, PropertyList& properties, ControllerHost host);

}  // namespace cvdmft
