#pragma once

#include <cstdint>
#include <span>

#include "platform/win32.h"

namespace cvdmft {

// The arguments of one IKsControl call. The transform has checked that `property` and `bytesReturned` can be
// used (only an event request may lack `property`). The data is any application's: reach it through Payload.
struct KsRequest {
    KSPROPERTY* property = nullptr;
    ULONG propertyLength = 0;
    void* data = nullptr;
    ULONG dataLength = 0;
    ULONG* bytesReturned = nullptr;
    // The privacy shutter's own SET of the privacy control, which the control takes even while the shutter rules it.
    // Only the transform makes such a request: nothing that comes through IKsControl can.
    bool fromShutter = false;

    bool Is(const GUID& set) const { return property->Set == set; }
    bool Is(const GUID& set, ULONG id) const { return property->Id == id && Is(set); }
    bool Has(ULONG flag) const { return (property->Flags & flag) != 0; }
    bool IsGet() const { return Has(KSPROPERTY_TYPE_GET); }
    bool IsSet() const { return Has(KSPROPERTY_TYPE_SET); }

    // The data as a T; null if there is none or fewer than `size` bytes.
    template <typename T>
    T* Payload(size_t size = sizeof(T)) const {
        return dataLength >= size ? static_cast<T*>(data) : nullptr;
    }

    // The payload of a classic control, if the data reaches to the end of its Value and Flags.
    KSPROPERTY_CAMERACONTROL_S* ClassicValueAndFlags() const {
        return Payload<KSPROPERTY_CAMERACONTROL_S>(offsetof(KSPROPERTY_CAMERACONTROL_S, Capabilities));
    }

    std::span<uint8_t> Bytes() const { return {static_cast<uint8_t*>(data), data ? dataLength : 0}; }

    // The answer to a request whose data is too short.
    HRESULT NeedsBytes(ULONG size) const {
        *bytesReturned = size;
        return HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    }

    HRESULT SendTo(IKsControl& control) const {
        return control.KsProperty(property, propertyLength, data, dataLength, bytesReturned);
    }
};

// A request that the transform makes itself, with a zeroed payload.
template <typename Payload>
struct OwnRequest {
    OwnRequest(const GUID& set, ULONG id, ULONG flags) {
        property.Set = set;
        property.Id = id;
        property.Flags = flags;
    }

    KsRequest View() { return {&property, sizeof(property), &payload, sizeof(payload), &bytesReturned}; }

    KSPROPERTY property{};
    Payload payload{};
    ULONG bytesReturned = 0;
};

}  // namespace cvdmft
