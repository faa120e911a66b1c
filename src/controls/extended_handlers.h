// The handlers of the extended camera controls; docs/controls.md has their payloads. A buffer that is missing or
// too short gets ERROR_MORE_DATA and the size that is needed. A SET that is refused changes nothing.
// All but the handlers of the regions of interest are only for a camera that has the extended unit.
#pragma once

#include "controls/extended_property.h"

namespace cvdmft {

HRESULT ExposureModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT WhiteBalanceModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT FocusModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
// After a focus region was set this waits, for two seconds or so at most, and lets go of the property lock meanwhile.
HRESULT FocusStateHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);

HRESULT FlashModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT TorchModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT IsoModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT SceneModeHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);

HRESULT RoiCapsHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);
HRESULT RoiIspHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform);

}  // namespace cvdmft
