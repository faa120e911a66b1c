// Handlers of extended controls that no camera is given at present. They follow controls/extended_handlers.h.
#pragma once

#include "controls/extended_property.h"

namespace cvdmft {

// ISO as a number. Only "automatic" reaches the camera.
HRESULT IsoAdvanceModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT PhotoTriggerTimeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
// A region in the camera's pixels, as the classic region-of-interest set carries it (CameraRegionOfInterest).
HRESULT RoiHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
// Background segmentation is not offered as an extended control: E_NOTIMPL.
HRESULT BgBlurHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);

}  // namespace cvdmft
