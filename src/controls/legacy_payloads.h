// The data of requests to the legacy properties, where Windows declares no structure for it.
#pragma once

#include <cstddef>

#include "util/ks_request.h"

namespace cvdmft {

// The camera controls and the video-proc-amp controls share one layout.
using ClassicPayload = KSPROPERTY_CAMERACONTROL_S;
static_assert(sizeof(ClassicPayload) == 40 && sizeof(KSPROPERTY_VIDEOPROCAMP_S) == 40);

// The custom set. A SET needs no more than the value.
struct CustomPayload {
    std::byte property[sizeof(KSPROPERTY)];
    LONG value;
    LONG minimum;
    LONG maximum;
    LONG alwaysOne[2];
};
static_assert(sizeof(CustomPayload) == 44);
inline constexpr ULONG kCustomSetLength = offsetof(CustomPayload, minimum);

// The blur set. A SET reads the low byte of the value.
struct BlurPayload {
    KSPROPERTY property;
    ULONG value;
};
static_assert(sizeof(BlurPayload) == 32);

// How every answer to BASICSUPPORT and DEFAULTVALUES begins. `size` is that of the whole answer.
inline KSPROPERTY_DESCRIPTION PropertyDescription(ULONG accessFlags, VARENUM type, ULONG size, ULONG memberLists) {
    KSPROPERTY_DESCRIPTION description{};
    description.AccessFlags = accessFlags;
    description.DescriptionSize = size;
    description.PropTypeSet.Set = KSPROPTYPESETID_General;
    description.PropTypeSet.Id = type;
    description.MembersListCount = memberLists;
    return description;
}

// The answers to BASICSUPPORT and DEFAULTVALUES; the second ends before the compiler's padding.
template <typename Members>
struct MembersReply {
    static constexpr ULONG kLength =
        sizeof(KSPROPERTY_DESCRIPTION) + sizeof(KSPROPERTY_MEMBERSHEADER) + sizeof(Members);

    KSPROPERTY_DESCRIPTION description;
    KSPROPERTY_MEMBERSHEADER header;
    Members members;
};
using RangeReply = MembersReply<KSPROPERTY_STEPPING_LONG>;
using DefaultReply = MembersReply<LONG>;
static_assert(RangeReply::kLength == 72 && DefaultReply::kLength == 60);

// Fails, with the size as the bytes returned, unless the request has that much data.
inline HRESULT RequireData(const KsRequest& request, ULONG size) {
    const size_t length = request.Bytes().size();
    if (length >= size) {
        return S_OK;
    }
    *request.bytesReturned = size;
    return HRESULT_FROM_WIN32(length == 0 ? ERROR_INSUFFICIENT_BUFFER : ERROR_BUFFER_OVERFLOW);
}

}  // namespace cvdmft
