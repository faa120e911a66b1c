#pragma once

#include <memory>
#include <optional>

#include "controls/base_property.h"
#include "controls/control_services.h"
#include "controls/legacy_payloads.h"
#include "processors/custom_properties.h"

namespace cvdmft {

// The property has checked that a request of the classic sets carries a whole ClassicPayload.
using LegacyPropertyHandler = HRESULT (*)(const KsRequest& request, IControlServices& transform);

// For a property that needs nothing beyond what CLegacyProperty does itself.
inline HRESULT DefaultGetHandler(const KsRequest&, IControlServices&) {
    return S_OK;
}
inline HRESULT DefaultSetHandler(const KsRequest&, IControlServices&) {
    return S_OK;
}

// An operation whose handler is null is not offered.
struct LegacyPropertyHandlers {
    LegacyPropertyHandler get = DefaultGetHandler;
    LegacyPropertyHandler set = DefaultSetHandler;
};

// A property of the classic video-capture sets, the custom set or the blur set: a value within a range.
class CLegacyProperty : public BaseProperty {
public:
    // The source's control and the persistence key are those of the transform's state.
    CLegacyProperty(const GUID& set, ULONG id, IControlServices& transform, LegacyPropertyHandlers handlers = {},
                    INotifyPropertyChange* firstListener = nullptr);

    // Takes the range, unless it is null, returns to its default and tells the listeners. `denoise` is the record
    // that the denoise control writes.
    void InitDevice(const PropertyRange* range, std::shared_ptr<SharedDenoiseParams> denoise = nullptr);

    // The blur set.
    static HRESULT GetBlurControl(const KsRequest& request, IControlServices& transform);
    static HRESULT SetBlurControl(const KsRequest& request, IControlServices& transform);
    static HRESULT GetBlurMode(const KsRequest& request, IControlServices& transform);
    static HRESULT SetBlurMode(const KsRequest& request, IControlServices& transform);

    // The power line through the driver, to which 0 means automatic. The SET rewrites the request for it.
    static HRESULT GetPowerLinePassThrough(const KsRequest& request, IControlServices& transform);
    static HRESULT SetPowerLinePassThrough(const KsRequest& request, IControlServices& transform);

    // The custom set's rotation, flip and mirror.
    static HRESULT GetCustomProperty(const KsRequest& request, IControlServices& transform);
    static HRESULT SetCustomProperty(const KsRequest& request, IControlServices& transform);

    // An application's zoom of n as the camera's zoom of 100 + 10 n. Nothing registers these.
    static HRESULT KeShEdgeGetZoom(const KsRequest& request, IControlServices& transform);
    static HRESULT KeShEdgeSetZoom(const KsRequest& request, IControlServices& transform);

protected:
    HRESULT PropertyGet(const KsRequest& request) override;
    HRESULT PropertySet(const KsRequest& request) override;
    HRESULT PropertyBasicSupport(const KsRequest& request) override;
    HRESULT PropertyDefaultValues(const KsRequest& request) override;

private:
    ULONG AccessFlags() const;
    ULONG PayloadLength(bool forSet) const;
    HRESULT CheckBufferSize(const KsRequest& request) const;
    bool IsClassic() const;
    bool IsKestraPowerLine() const;
    bool IsMirrorFlipControl() const;
    bool IsDenoise() const { return IsMatch(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_DENOISE); }

    HRESULT ReadValue(const KsRequest& request);
    HRESULT GetCameraControl(const KsRequest& request);
    HRESULT GetProcAmp(const KsRequest& request);
    void GetVideoControlProperty(const KsRequest& request);

    HRESULT CheckSet(const KsRequest& request) const;
    HRESULT SetProcAmp(ClassicPayload& payload, HRESULT handlerResult);
    void SetCameraControl(const KsRequest& request);
    void SetPrivacy(StoredControl& control, bool fromShutter);
    void SetDenoise(KSPROPERTY_CAMERACONTROL_DENOISE_S& payload);
    HRESULT SetVideoControlProperty(const KsRequest& request);
    int64_t CustomValueInEffect() const;

    // The power line of a camera with SUB_AutoFlicker, where 0 may ask for the software deflicker.
    void GetKestraPowerLine(ClassicPayload& payload);
    void SetKestraPowerLine(const ClassicPayload& payload);

    IControlServices& m_transform;
    const LegacyPropertyHandlers m_handlers;
    std::optional<LONG> m_storedDenoise;
};

}  // namespace cvdmft
