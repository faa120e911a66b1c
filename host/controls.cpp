/*
 * Sends property requests to a KS control object. Ask sends the bare property and a separate
 * buffer. GetValue and SetValue go through Exchange, which takes from ShapeOf how long the payload
 * is, where its number stands and whether flags go with it.
 */
#include "host/controls.h"

#include <array>

namespace cvdmft::host {
namespace {

// Room for the payload of any control that carries one number.
struct NumberPayload {
    KSPROPERTY property{};
    // 22 fields of 4 bytes after the 24 of the property make 112, the longest shape below. A
    // longer shape needs more fields here.
    std::array<LONG, 22> fields{};
};

struct PayloadShape {
    // Counts the property at the front too: 32 bytes leave room for two fields.
    size_t length;
    size_t valueField = 0;
    bool hasFlags = false;
};

PayloadShape ShapeOf(Control control) {
    // Must come before the tests by set, because this control shares its set with pan and zoom but
    // not their payload.
    if (control == kDenoise) {
        return {112, 0, true};
    }
    if (control.set == kVideoMode.set) {
        // The stream index is field 0, so the mode is field 1.
        return {sizeof(KSPROPERTY_VIDEOCONTROL_MODE_S), 1};
    }
    if (control.set == kCustomFlip.set) {
        return {44};
    }
    return control.set == kBlur.set ? PayloadShape{32} : PayloadShape{sizeof(KSPROPERTY_CAMERACONTROL_S), 0, true};
}

KSPROPERTY PropertyOf(Control control, ULONG operation) {
    KSPROPERTY property{};
    property.Set = control.set;
    property.Id = control.id;
    property.Flags = operation;
    return property;
}

// As DirectShow sends it: the payload serves as the request too.
ControlValue Exchange(IKsControl& target, Control control, ULONG operation, LONG value, ULONG flags) {
    const PayloadShape shape = ShapeOf(control);
    NumberPayload payload{PropertyOf(control, operation)};
    payload.fields[shape.valueField] = value;
    if (shape.hasFlags) {
        payload.fields[1] = static_cast<LONG>(flags);
    }
    // A copy, so that what the target writes into the payload cannot alter the request while it is
    // being read.
    NumberPayload request = payload;
    ULONG returned = 0;
    const auto length = static_cast<ULONG>(shape.length);
    const HRESULT hr = target.KsProperty(&request.property, length, &payload, length, &returned);
    return {hr, payload.fields[shape.valueField], shape.hasFlags ? static_cast<ULONG>(payload.fields[1]) : 0};
}

}  // namespace

Reply Ask(IKsControl& target, Control control, ULONG operation, void* data, size_t length) {
    KSPROPERTY property = PropertyOf(control, operation);
    Reply reply;
    reply.hr = target.KsProperty(&property, sizeof(property), data, static_cast<ULONG>(length), &reply.bytesReturned);
    return reply;
}

ControlValue GetValue(IKsControl& target, Control control) {
    return Exchange(target, control, KSPROPERTY_TYPE_GET, 0, 0);
}

HRESULT SetValue(IKsControl& target, Control control, LONG value, ULONG flags) {
    return Exchange(target, control, KSPROPERTY_TYPE_SET, value, flags).hr;
}

}  // namespace cvdmft::host
