// Mirror, flip and rotation, through the video-control set and through the custom set.
#include "controls/legacy_property.h"
#include "processors/custom_properties.h"
#include "util/result.h"

namespace cvdmft {
namespace {

// The bits are the KS_VideoControlFlag values themselves, so the stored mirror and flip state can
// be reported as a video-control Mode without translation.
constexpr uint32_t kMirrorBit = KS_VideoControlFlag_FlipHorizontal;
constexpr uint32_t kFlipBit = KS_VideoControlFlag_FlipVertical;

// Rotation counts quarter turns from 1; the others are switches.
struct CustomControl {
    ULONG id;
    const char* name;
    // Both ends of the range are allowed values. The minimum is also the offset between a rotation
    // value and the stored index, which counts from 0.
    LONG minimum;
    LONG maximum;
    // Zero for rotation, which is kept as an index of its own and has no place in the mirror and
    // flip mask.
    uint32_t bit;
};

constexpr CustomControl kCustomControls[] = {
    {KSPROPERTY_CUSTOM_PROP_MIRROR, "KSPROPERTY_CUSTOM_PROP_MIRROR", 0, 1, kMirrorBit},
    {KSPROPERTY_CUSTOM_PROP_FLIP, "KSPROPERTY_CUSTOM_PROP_FLIP", 0, 1, kFlipBit},
    {KSPROPERTY_CUSTOM_PROP_ROTATION, "KSPROPERTY_CUSTOM_PROP_ROTATION", 1, 4, 0},
};

// Set and id must both match, because ids are unique only within a set. Null tells the callers
// that the property is not one of the table's.
const CustomControl* FindCustomControl(const GUID& set, ULONG id) {
    for (const CustomControl& control : kCustomControls) {
        if (control.id == id && set == PROPSETID_CUSTOM_CONTROL) {
            return &control;
        }
    }
    return nullptr;
}

}  // namespace

HRESULT CLegacyProperty::GetCustomProperty(const KsRequest& request, IControlServices& transform) {
    const CustomControl* control = FindCustomControl(request.property->Set, request.property->Id);
    if (!control) {
        // A property outside the table succeeds with its payload untouched.
        return S_OK;
    }
    auto* payload = request.Payload<CustomPayload>();
    if (!payload) {
        return RequireData(request, sizeof(CustomPayload));
    }
    if (control->id == KSPROPERTY_CUSTOM_PROP_ROTATION) {
        // An index of 2 is reported as 3, since rotation starts from 1.
        payload->value = static_cast<LONG>(transform.State().orientation.rotationIndex) + control->minimum;
    } else {
        payload->value = (transform.GetMirrorFlip() & control->bit) != 0 ? 1 : 0;
    }
    payload->minimum = control->minimum;
    payload->maximum = control->maximum;
    payload->alwaysOne[0] = payload->alwaysOne[1] = 1;
    DbgPrint("<DMFT> Get %s CurValue=%d\n", control->name, payload->value);
    return S_OK;
}

HRESULT CLegacyProperty::SetCustomProperty(const KsRequest& request, IControlServices& transform) {
    const CustomControl* control = FindCustomControl(request.property->Set, request.property->Id);
    if (!control) {
        return S_OK;
    }
    // A SET is measured against kCustomSetLength, not against the whole CustomPayload, so read no
    // field here that this length does not cover.
    const auto* payload = request.Payload<CustomPayload>(kCustomSetLength);
    if (!payload) {
        return RequireData(request, kCustomSetLength);
    }
    const LONG value = payload->value;
    // This has to come before the subtraction below: a rotation of 0 would otherwise become 0 - 1
    // and turn into a huge unsigned index.
    if (value < control->minimum || value > control->maximum) {
        return E_INVALIDARG;
    }
    if (control->id == KSPROPERTY_CUSTOM_PROP_ROTATION) {
        transform.SetRotate(static_cast<uint32_t>(value - control->minimum));
    } else {
        // Only this control's bit is replaced. With mirror and flip both on, setting mirror to 0
        // leaves the flip bit standing.
        transform.SetMirrorFlip((transform.GetMirrorFlip() & ~control->bit) | (value != 0 ? control->bit : 0));
    }
    DbgPrint("<DMFT> Set %s: CurValue=%d\n", control->name, value);
    return S_OK;
}

// What the processors are to apply: the client's choice combined with how the camera is mounted.
int64_t CLegacyProperty::CustomValueInEffect() const {
    if (!FindCustomControl(m_state.set, m_state.id)) {
        return 0;
    }
    const OrientationState& orientation = m_transform.State().orientation;
    // Rotation gives the index from 0, not the value the client sent. Mirror and flip both give
    // the complete mask, so either one delivers the state of the two together.
    return m_state.id == KSPROPERTY_CUSTOM_PROP_ROTATION ? orientation.rotationIndex : orientation.mirrorFlipBits;
}

bool CLegacyProperty::IsMirrorFlipControl() const {
    return IsMatch(PROPSETID_VIDCAP_VIDEOCONTROL, KSPROPERTY_VIDEOCONTROL_MODE) ||
           IsMatch(PROPSETID_VIDCAP_VIDEOCONTROL, KSPROPERTY_VIDEOCONTROL_CAPS);
}

// The payload is used without a null check, so its size must be established before the call. An id
// other than MODE is taken to be CAPS.
void CLegacyProperty::GetVideoControlProperty(const KsRequest& request) {
    if (m_state.id == KSPROPERTY_VIDEOCONTROL_MODE) {
        request.Payload<KSPROPERTY_VIDEOCONTROL_MODE_S>()->Mode = static_cast<LONG>(m_transform.GetMirrorFlip());
    } else if (m_transform.State().m_deviceConfig.flipMirrorCapable) {
        request.Payload<KSPROPERTY_VIDEOCONTROL_CAPS_S>()->VideoControlCaps = kMirrorBit | kFlipBit;
    }
}

HRESULT CLegacyProperty::SetVideoControlProperty(const KsRequest& request) {
    const TraceScope trace("CLegacyProperty::SetVideoControlProperty");
    if (m_state.id == KSPROPERTY_VIDEOCONTROL_MODE) {
        const auto mode = static_cast<uint32_t>(request.Payload<KSPROPERTY_VIDEOCONTROL_MODE_S>()->Mode);
        // Tested first, so a mode that also carries photo-sequence flags is still passed over as
        // not handled, and no orientation changes in either case.
        if (mode & KS_VideoControlFlag_Trigger) {
            return DMFT_E_NOT_HANDLED;
        }
        if (mode & (KS_VideoControlFlag_StartPhotoSequenceCapture | KS_VideoControlFlag_StopPhotoSequenceCapture)) {
            return E_NOTIMPL;
        }
        // Unlike SetCustomProperty, this replaces both bits at once: a mode with neither bit
        // switches mirror and flip off together. Other bits are dropped.
        m_transform.SetMirrorFlip(mode & (kMirrorBit | kFlipBit));
    }
    // Also after a SET of the capabilities, which changes nothing: the processor hears of that one too.
    m_state.value = m_transform.State().orientation.mirrorFlipBits;
    return S_OK;
}

}  // namespace cvdmft
