// The blur set: the switch and the mode.
#include "blur/blur_algorithm.h"
#include "controls/legacy_property.h"
#include "processors/vp_blur.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

// Runs `use` on the value, if the request has a buffer.
template <typename Use>
HRESULT WithBlurValue(const KsRequest& request, const char* function, Use use) {
    if (request.dataLength < sizeof(BlurPayload)) {
        DbgPrintAs(function, "more data\n");
        return request.NeedsBytes(sizeof(BlurPayload));
    }
    auto* payload = request.Payload<BlurPayload>();
    const HRESULT hr = payload ? use(payload->value) : S_OK;
    if (SUCCEEDED(hr)) {
        *request.bytesReturned = sizeof(BlurPayload);
    }
    return hr;
}

// The same with the first output pin's algorithm; S_FALSE if there is none.
template <typename Use>
HRESULT WithBlurAlgorithm(const KsRequest& request, IControlServices& transform, const char* function, Use use) {
    DbgPrintAs(function, "enter\n");
    auto* processor = static_cast<VP_Blur*>(transform.FirstPinProcessor(VP_Blur::kName));
    if (!processor) {
        DbgPrintAs(function, "pVP_Blur == NULL\n");
        return S_FALSE;
    }
    CBlurAlgorithm* algorithm = processor->Algorithm();
    if (!algorithm) {
        DbgPrintAs(function, "pCBlurAlgor == NULL\n");
        return S_FALSE;
    }
    return WithBlurValue(request, function, [&](ULONG& value) {
        use(*algorithm, value);
        return S_OK;
    });
}

constexpr const char* kSetBlurControl = "CLegacyProperty::SetBlurControl";

void TellBlurFirmware(IControlServices& transform, bool on) {
    const std::optional<uint32_t> faceAuthMode =
        ReadRegistryDWORD(transform.State().keys.own, PropertySaveNames::kFaceDetection);
    uint8_t idle = 0;
    if (on) {
        DbgPrintAs(kSetBlurControl, "Is streaming and Set blur on, apply 3F04 = 0\n\n");
    } else if (faceAuthMode == KSCAMERA_EXTENDEDPROP_FACEAUTH_MODE_ALTERNATIVE_FRAME_ILLUMINATION) {
        DbgPrintAs(kSetBlurControl, "Is streaming and Set blur off and FACE Auth enable, apply 3F04 = 0\n\n");
    } else {
        idle = 1;
    }
    transform.cmdXMemWrite(kBlurFirmwareRegister.bank, kBlurFirmwareRegister.address, idle);
}

HRESULT SwitchBlur(IControlServices& transform, uint8_t value) {
    TransformState& state = transform.State();
    const bool on = (value & 1) != 0;
    DbgPrintAs(kSetBlurControl, "set BG value to FW, bBgBlurCtrlValue %d\n", value);
    if (state.streaming) {
        if (state.blurFirmware) {
            TellBlurFirmware(transform, on);
        }
        const HRESULT hr = state.camera.vendorDevice ? state.camera.vendorDevice->SetBGSeg(value) : E_FAIL;
        if (FAILED(hr)) {
            DbgPrintAs(kSetBlurControl, "SetBGSeg fail\n");
            return hr;
        }
    }
    DbgPrintAs(kSetBlurControl, "FW BGBlur %s\n", on ? "on" : "off");
    state.m_bBgBlurProperty_Ctrl = on;
    WriterRegistryDWORD(state.keys.own, PropertySaveNames::kBlurSwitch, on);
    return S_OK;
}

}  // namespace

HRESULT CLegacyProperty::GetBlurControl(const KsRequest& request, IControlServices& transform) {
    DbgPrintAt("enter\n");
    return WithBlurValue(request, "CLegacyProperty::GetBlurControl", [&](ULONG& value) {
        value = ReadRegistryDWORD(transform.State().keys.own, PropertySaveNames::kBlurSwitch).value_or(0);
        return S_OK;
    });
}

HRESULT CLegacyProperty::SetBlurControl(const KsRequest& request, IControlServices& transform) {
    DbgPrintAt("enter\n");
    return WithBlurValue(request, kSetBlurControl,
                         [&](ULONG value) { return SwitchBlur(transform, static_cast<uint8_t>(value)); });
}

HRESULT CLegacyProperty::GetBlurMode(const KsRequest& request, IControlServices& transform) {
    static constexpr const char* kFunction = "CLegacyProperty::GetBlurMode";
    return WithBlurAlgorithm(request, transform, kFunction, [](const CBlurAlgorithm& algorithm, ULONG& value) {
        value = algorithm.GetBlurControlData();
        DbgPrintAs(kFunction, "GetBGSegMode %d \n\n", value);
    });
}

HRESULT CLegacyProperty::SetBlurMode(const KsRequest& request, IControlServices& transform) {
    return WithBlurAlgorithm(
        request, transform, "CLegacyProperty::SetBlurMode",
        [](CBlurAlgorithm& algorithm, ULONG value) { algorithm.SetBlurControlData(static_cast<uint8_t>(value)); });
}

}  // namespace cvdmft
