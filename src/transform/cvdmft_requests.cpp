// The applications' kernel-streaming requests: first to the controller, then to the driver.
#include "platform/guids.h"
#include "transform/cvdmft.h"
#include "util/debug_text.h"
#include "util/text.h"

namespace cvdmft {
namespace {

// A warm start this soon after a thumbnail request is how a photo application shows itself.
constexpr std::clock_t kPhotoModeWindowMs = 500;
constexpr size_t kHexBytesPerLine = 16;

void TraceRequest(const KSPROPERTY& property) {
    // The arguments of a trace call are evaluated even when nothing is printed, so this test saves
    // the name lookup and the text conversion on each request.
    if (!IsTraceEnabled()) {
        return;
    }
    if (const wchar_t* name = GetKsPropertyName(property)) {
        DbgPrintW(L"<DMFT> KsProperty: %s, flags %d : %s\n", name, property.Flags,
                  GetKsPropertyTypeName(property.Flags));
    } else {
        // The temporary wide string lives until the end of the full expression, so its c_str()
        // stays valid during the call.
        DbgPrint("<DMFT> KsProperty: Set=%S Id=%d, flags %d\n", ToWide(AttributeText(property.Set)).c_str(),
                 property.Id, property.Flags);
    }
}

// The local struct lays the headers, one control and one region end to end, as they lie at the
// start of the payload. Whatever the two counts say, just the first region is printed.
void TraceFirstRegion(const KsRequest& request, FrameSize frame) {
    struct OneRegion {
        KSCAMERA_EXTENDEDPROP_HEADER header;
        KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROLHEADER controls;
        KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROL control;
        KSCAMERA_EXTENDEDPROP_ROI_INFO info;
    };
    const auto* payload = request.Payload<const OneRegion>();
    if (!payload) {
        return;
    }
    // The coordinates are Q31 fractions of the frame, where 2^31 would be 1.0. With an extent of
    // 1920, 2^30 gives 2^30 * 1920 >> 31 = 960. The product needs 64 bits, since it would overflow
    // a 32-bit LONG.
    const auto pixels = [](LONG q31, int extent) { return static_cast<int>(int64_t{q31} * extent >> 31); };
    const RECT& region = payload->info.Region;
    DbgPrint("<DMFT> pRoiHeader->ControlCount=%d\n", payload->controls.ControlCount);
    DbgPrint("<DMFT> pExposureControl->ROICount=%d\n", payload->control.ROICount);
    DbgPrint("<DMFT> pRoiExposure->ROIInfo.Region=((%d, %d) - (%d, %d))\n", pixels(region.left, frame.width),
             pixels(region.top, frame.height), pixels(region.right, frame.width), pixels(region.bottom, frame.height));
    DbgPrint("<DMFT> pRoiExposure->ROIInfo.Flags=%d\n", static_cast<ULONG>(payload->info.Flags));
    DbgPrint("<DMFT> pRoiExposure->ROIInfo.Weight=%d\n", payload->info.Weight);
    DbgPrint("<DMFT> pRoiExposure->ROIInfo.RegionOfInterestType=%d\n", payload->info.RegionOfInterestType);
}

void TracePassedThrough(const char* operation, HRESULT hr, const KsRequest& request) {
    // The pointer is tested because KsEvent hands on its caller's bytesReturned unchecked, unlike
    // KsProperty, which rejects a null one.
    DbgPrint("<DMFT> %s passthrough returned 0x%08X, pvPropertyData=0x%p, ulDataLength=%d, ulBytesReturned=%d\n",
             operation, hr, request.data, request.dataLength, request.bytesReturned ? *request.bytesReturned : 0);
}

// The stored value holds over the driver's, since it is the one that the next stream start will set.
void AnswerWithStoredValue(const KsRequest& request, HKEY key) {
    const wchar_t* name = PropertySaveNames::Classic(request.property->Set, request.property->Id);
    KSPROPERTY_CAMERACONTROL_S* control = request.ClassicValueAndFlags();
    // A request without room for a classic value skips the registry read. If nothing is stored,
    // the driver's answer stands; otherwise value and flags are replaced together.
    if (const auto stored = control ? ReadStoredControl(key, name) : std::nullopt) {
        control->Value = stored->value;
        control->Flags = stored->flags;
    }
}

}  // namespace

HRESULT CCvDMFT::KsProperty(PKSPROPERTY property, ULONG propertyLength, void* data, ULONG dataLength,
                            ULONG* bytesReturned) {
    return InitializedCall("CCvDMFT::KsProperty", [&] {
        // The code below reads the set and id through property and writes through bytesReturned,
        // so null pointers and a length shorter than KSPROPERTY must be refused first. The data
        // pointer is not checked here and may reach AnswerProperty as null.
        RETURN_IF_NULL(property && bytesReturned && propertyLength >= sizeof(KSPROPERTY), E_INVALIDARG);
        *bytesReturned = 0;
        return AnswerProperty({property, propertyLength, data, dataLength, bytesReturned});
    });
}

HRESULT CCvDMFT::AnswerProperty(const KsRequest& request) {
    DbgPrint("<DMFT> PropSet=%S, Id=%d\n", ToWide(AttributeText(request.property->Set)).c_str(), request.property->Id);
    // Observing comes before the answer, so the state it notes is already in place when the
    // controller or the driver handles the request.
    ObserveRequest(request);
    TraceRequest(*request.property);

    HRESULT hr = m_controller->KsProperty(request);
    // This one code means that the controller leaves the request to the driver. Any other result,
    // a failure included, is final and the driver is not asked.
    if (hr == DMFT_E_NOT_HANDLED) {
        hr = PassToDriver(request);
    }

    // The payload is read after the request was answered: for a get it then holds what the driver
    // or the stored value put there, for a set what the application sent. Flags other than AUTO
    // count as manual exposure.
    const KSPROPERTY_CAMERACONTROL_S* control = request.ClassicValueAndFlags();
    if (request.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_EXPOSURE) && control &&
        (request.IsGet() || request.IsSet()) && m_state.IsModule(ModuleList::ManualExposureClassic)) {
        m_state.manualExposure = control->Flags != KSPROPERTY_CAMERACONTROL_FLAGS_AUTO;
    }
    const bool hiddenGain =
        m_state.m_deviceConfig.noGain && request.Is(PROPSETID_VIDCAP_VIDEOPROCAMP, KSPROPERTY_VIDEOPROCAMP_GAIN);
    // The gain is hidden by replacing the result at the end, so the caller gets E_NOTIMPL whatever
    // the controller or the driver returned.
    return hiddenGain ? E_NOTIMPL : hr;
}

// Learns from a request what the application is doing, whoever answers it.
void CCvDMFT::ObserveRequest(const KsRequest& request) {
    const auto isExtended = [&](ULONG id) { return request.Is(KSPROPERTYSETID_ExtendedCameraControl, id); };
    if (isExtended(KSPROPERTY_CAMERACONTROL_EXTENDED_PHOTOTHUMBNAIL)) {
        // This time is kept for a later warm start request, which compares itself with it below.
        m_PhotoModetimestamp = std::clock();
    } else if (isExtended(KSPROPERTY_CAMERACONTROL_EXTENDED_ROI_ISPCONTROL)) {
        DbgPrint("<DMFT> Set m_bIsMetroAP TRUE");
        // The flag stays set until PrepareCameraForStop clears it, so one such request marks the
        // application for the rest of the stream.
        m_state.m_bIsMetroAP = true;
    } else if (isExtended(KSPROPERTY_CAMERACONTROL_EXTENDED_WARMSTART)) {
        const std::clock_t now = std::clock();
        const std::clock_t thumbnail = m_PhotoModetimestamp;
        DbgPrint("<DMFT> clock:%d, m_PhotoModetimestamp:%d", now, thumbnail);
        // On Windows clock() counts milliseconds, so the difference compares directly with the
        // window. With a thumbnail at 10000, a warm start at 10300 gives 300 and means photo mode,
        // while one at 10500 gives 500 and does not. Two requests in the same tick do not count
        // either.
        const bool photoMode = now > thumbnail && now - thumbnail < kPhotoModeWindowMs;
        DbgPrint("<DMFT> Set m_bIsPhotoMode %s", photoMode ? "TRUE" : "FALSE");
        // Each warm start decides anew, so a late one also clears a photo mode that was found
        // earlier.
        m_state.m_bIsPhotoMode = photoMode;
    } else if (m_state.m_bCoverSensorWatched &&
               request.Is(PROPSETID_VIDCAP_CAMERACONTROL, KSPROPERTY_CAMERACONTROL_PRIVACY)) {
        ObservePrivacyRequest(request);
    }
}

void CCvDMFT::ObservePrivacyRequest(const KsRequest& request) {
    const auto* control = request.Payload<const KSPROPERTY_CAMERACONTROL_S>();
    if (!request.IsSet() || !control) {
        return;
    }
    const bool on = control->Value == 1;
    // The lock covers the mode test, the flag and the registry values, so that another holder of
    // it does not see one changed without the others.
    const ScopedLock lock(m_state.privacy.lock);
    // Without ecpMode the user's choice is stored for on and off alike, and the application flag
    // is left alone.
    if (!m_state.privacy.ecpMode) {
        WriterRegistryDWORD(m_state.keys.own, PropertySaveNames::kUserPrivacy, on);
        return;
    }
    DbgPrint("<DMFT> Set Privacy form ap property!");
    m_state.privacy.setByApplication = on;
    // Switching off changes the flag in memory but leaves the stored mode and state as they are.
    // The stored mode is what RestorePrivacyMode reads to decide whether privacy belongs to the
    // application.
    if (on) {
        WriterRegistryDWORD(m_state.keys.own, PropertySaveNames::kPrivacyMode, PrivacyState::kApplicationMode);
        WriterRegistryDWORD(m_state.keys.own, PropertySaveNames::kPrivacyState, 1);
    }
}

HRESULT CCvDMFT::PassToDriver(const KsRequest& request) {
    if (request.IsSet() &&
        request.Is(KSPROPERTYSETID_ExtendedCameraControl, KSPROPERTY_CAMERACONTROL_EXTENDED_ROI_ISPCONTROL)) {
        // The frame size is the one that ChangeOutput noted at the last start; it turns the Q31
        // region into pixels for the trace.
        TraceFirstRegion(request, m_state.sizes.frame);
    }
    const HRESULT hr = request.SendTo(*m_state.camera.sourceControl);
    // The override must follow the driver call, or the driver's answer would overwrite the stored
    // value. It changes the payload but not hr. Sensor cameras and modules marked NoGetOverride
    // keep the driver's answer.
    if (request.IsGet() && !m_state.isSensorCamera && !m_state.IsModule(ModuleList::NoGetOverride)) {
        AnswerWithStoredValue(request, m_state.keys.own);
    }
    TracePassedThrough("KsProperty", hr, request);
    return hr;
}

HRESULT CCvDMFT::KsMethod(PKSMETHOD method, ULONG methodLength, void* data, ULONG dataLength, ULONG* bytesReturned) {
    return InitializedCall("CCvDMFT::KsMethod", [&] {
        RETURN_IF_NULL(method, E_INVALIDARG);
        const HRESULT hr = m_controller->KsMethod({method, methodLength, data, dataLength, bytesReturned});
        // As with properties, the driver sees the method only if the controller declines it; a
        // failure from the controller is returned as it is.
        return hr != DMFT_E_NOT_HANDLED
                   ? hr
                   : m_state.camera.sourceControl->KsMethod(method, methodLength, data, dataLength, bytesReturned);
    });
}

// A null event disables the one that was enabled with the same data.
HRESULT CCvDMFT::KsEvent(PKSEVENT event, ULONG eventLength, void* data, ULONG dataLength, ULONG* bytesReturned) {
    return InitializedCall("CCvDMFT::KsEvent", [&] {
        const KsRequest request{event, eventLength, data, dataLength, bytesReturned};
        // A null event is a legal call here, so its length is forced to 0 and the dump has no
        // bytes to read through the null pointer.
        DumpHex({reinterpret_cast<const uint8_t*>(event), event ? eventLength : 0}, kHexBytesPerLine);
        DumpHex(request.Bytes(), kHexBytesPerLine);

        HRESULT hr = m_controller->KsEvent(request);
        if (hr == DMFT_E_NOT_HANDLED) {
            // The driver receives the caller's original arguments, the null event included, so it
            // can do the disabling itself.
            hr = m_state.camera.sourceControl->KsEvent(event, eventLength, data, dataLength, bytesReturned);
            TracePassedThrough("KsEvent", hr, request);
        }
        return hr;
    });
}

}  // namespace cvdmft
