// The data of the extended camera controls, and the checks that come before any handler's own work.
#pragma once

#include <cstdint>

#include "device/transform_state.h"
#include "util/ks_request.h"

namespace cvdmft {

struct ValuePayload {
    KSCAMERA_EXTENDEDPROP_HEADER header;
    KSCAMERA_EXTENDEDPROP_VALUE value;
};
static_assert(sizeof(ValuePayload) == 40);

struct SettingPayload {
    KSCAMERA_EXTENDEDPROP_HEADER header;
    KSCAMERA_EXTENDEDPROP_VIDEOPROCSETTING setting;
};
static_assert(sizeof(SettingPayload) == 64);

inline constexpr const char* kOverflowTrace = "<DMFT> Return STATUS_BUFFER_OVERFLOW\n";

// S_OK for a GET or SET with at least `size` bytes of data. `shortTrace` is traced if there are fewer.
HRESULT CheckExtendedRequest(const KsRequest& request, ULONG size, const char* shortTrace = nullptr);

// Fills the header of a GET's answer, all but the pin.
void Answer(KSCAMERA_EXTENDEDPROP_HEADER& header, ULONG size, uint64_t flags, uint64_t capability);
void AnswerRange(KSCAMERA_EXTENDEDPROP_VIDEOPROCSETTING& setting, uint32_t minimum, uint32_t maximum, uint32_t step);

void TraceHeader(const char* operation, const KSCAMERA_EXTENDEDPROP_HEADER& header);

// The largest value and the step of a control of the extended unit, as the bit patterns that they are.
struct UnitLimits {
    uint32_t maximum = 0;
    uint32_t step = 0;
};
UnitLimits ReadUnitLimits(const CrvExtUnit& unit, ULONG id);
HRESULT ReadUnitBits(const CrvExtUnit& unit, ULONG id, uint32_t& bits);

constexpr uint32_t RoundDown(uint32_t value, uint32_t step) {
    return value - value % step;
}

}  // namespace cvdmft
