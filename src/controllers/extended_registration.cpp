/*
 * Chooses which extended camera controls get a handler in a property list, going by the extension
 * unit, the camera-control and proc-amp interfaces, the customer class and the module lists.
 * RegisterExtendedControls drives the choice: ROI first, then focus, the plain unit controls, and
 * last white balance and exposure. A control that fails its test is simply not added, and no error
 * is reported. RegisterRoiControls makes no test of its own, so whoever calls it has to decide.
 */
#include "controllers/extended_registration.h"

#include "controls/extended_handlers.h"

namespace cvdmft {
namespace {

// Probes by reading the current value, which is then dropped. Only S_OK counts: a null interface,
// a failure and another success code such as S_FALSE all mean that the control is not offered.
template <typename Controls>
bool OffersControl(const ComPtr<Controls>& controls, LONG id) {
    LONG value = 0;
    LONG flags = 0;
    return controls && controls->Get(id, &value, &flags) == S_OK;
}

// These customers leave exposure and white balance to the driver.
bool LeavesAutomaticControlsToDriver(CustomerClass customerClass) {
    return customerClass == KESTRA_JAPAN_CLASS || customerClass == KESTRA_JAPAN_AIO_CLASS ||
           customerClass == KESTRA_SHANGHAI_CLASS;
}

void RegisterFocus(PropertyList& properties, const TransformState& state) {
    const CameraAccess& camera = state.camera;
    // A camera without the camera-control interface passes this test; only an interface that is
    // there and does not answer for focus rules it out. The unit's ROI and AF-lock controls are
    // needed in both cases.
    const bool hasFocus = !camera.cameraControl || OffersControl(camera.cameraControl, CameraControl_Focus);
    if (!hasFocus || !camera.extUnit->HasControl(CRV_EXT_ROI_CTL) || !camera.extUnit->HasControl(CRV_EXT_AF_LOCK_CTL)) {
        return;
    }
    // KESTRA_JAPAN_CLASS gets no focus mode, and the focus state only for modules on the
    // FocusStateOnly list. Other classes get both.
    const bool withMode = state.profile.customerClass != KESTRA_JAPAN_CLASS;
    if (withMode) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_FOCUSMODE, FocusModeHandler);
    }
    if (withMode || state.IsModule(ModuleList::FocusStateOnly)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_FOCUSSTATE, FocusStateHandler);
    }
}

void RegisterUnitControls(PropertyList& properties, const TransformState& state) {
    const CrvExtUnit& unit = *state.camera.extUnit;
    if (unit.HasControl(CRV_EXT_LED_FLASH_CTL)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_FLASHMODE, FlashModeHandler);
    }
    if (unit.HasControl(CRV_EXT_LED_TORCH_CTL)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_TORCHMODE, TorchModeHandler);
    }
    if (unit.HasControl(CRV_EXT_PHOTO_SCENEMODE_CTL)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_SCENEMODE, SceneModeHandler);
    }
    if (unit.HasControl(CRV_EXT_ISO_CTL) && !state.deviceData.IsMakersUsbVendor(state.usbId.vendor) &&
        state.IsModule(ModuleList::IsoControl)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_ISO, IsoModeHandler);
    }
}

void RegisterWhiteBalanceAndExposure(PropertyList& properties, const TransformState& state) {
    const CameraAccess& camera = state.camera;
    const bool leftToDriver = LeavesAutomaticControlsToDriver(state.profile.customerClass);
    // The WhiteBalanceControl list outranks both exclusions: a module on it gets the handler even
    // if its class leaves white balance to the driver.
    const bool balanceExcluded = leftToDriver || state.IsModule(ModuleList::NoWhiteBalanceControl);
    if (OffersControl(camera.videoProcAmp, VideoProcAmp_WhiteBalance) &&
        (!balanceExcluded || state.IsModule(ModuleList::WhiteBalanceControl))) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_WHITEBALANCEMODE, WhiteBalanceModeHandler);
    }
    // No list overrides the exclusions here, and the unit's AE lock is needed as well.
    if (OffersControl(camera.cameraControl, CameraControl_Exposure) &&
        camera.extUnit->HasControl(CRV_EXT_AE_LOCK_CTL) && !leftToDriver &&
        !state.IsModule(ModuleList::NoExposureControl)) {
        properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE, ExposureModeHandler);
    }
}

}  // namespace

void RegisterRoiControls(PropertyList& properties) {
    properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_ROI_CONFIGCAPS, RoiCapsHandler);
    properties.GetExtendedProperty(KSPROPERTY_CAMERACONTROL_EXTENDED_ROI_ISPCONTROL, RoiIspHandler);
}

void RegisterExtendedControls(PropertyList& properties, const TransformState& state) {
    // The registrations below dereference extUnit without a test, so this return has to stay ahead
    // of them.
    if (!state.camera.extUnit) {
        return;
    }
    if (state.camera.extUnit->HasControl(CRV_EXT_ROI_CTL) && !state.m_bCoverSensorWatched &&
        !state.IsModule(ModuleList::NoRoiControls)) {
        RegisterRoiControls(properties);
    }
    RegisterFocus(properties, state);
    RegisterUnitControls(properties, state);
    RegisterWhiteBalanceAndExposure(properties, state);
}

}  // namespace cvdmft
