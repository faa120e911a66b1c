#include "controls/extended_payloads.h"

#include "util/trace.h"

namespace cvdmft {
namespace {

// The unit extends the sign of what it reads, which would turn a mask's top bit into a run of capabilities.
uint32_t WithoutSignExtension(const CrvExtUnit& unit, ULONG id, int64_t value) {
    const ULONG length = unit.GetControlLength(id).value_or(0);
    return static_cast<uint32_t>(length < sizeof(uint32_t) ? value & ((1 << length * 8) - 1) : value);
}

}  // namespace

HRESULT CheckExtendedRequest(const KsRequest& request, ULONG size, const char* shortTrace) {
    if (request.Bytes().size() < size) {
        if (shortTrace) {
            DbgPrint("%s", shortTrace);
        }
        return request.NeedsBytes(size);
    }
    return request.IsGet() || request.IsSet() ? S_OK : E_NOTIMPL;
}

void Answer(KSCAMERA_EXTENDEDPROP_HEADER& header, ULONG size, uint64_t flags, uint64_t capability) {
    header.Version = 1;
    header.Size = size;
    header.Result = 0;
    header.Flags = flags;
    header.Capability = capability;
}

void AnswerRange(KSCAMERA_EXTENDEDPROP_VIDEOPROCSETTING& setting, uint32_t minimum, uint32_t maximum, uint32_t step) {
    setting.Min = static_cast<LONG>(minimum);
    setting.Max = static_cast<LONG>(maximum);
    setting.Step = static_cast<LONG>(step);
}

void TraceHeader(const char* operation, const KSCAMERA_EXTENDEDPROP_HEADER& header) {
    DbgPrint("<DMFT> %s: ver %d, pin 0x%X, caps 0x%I64X, flag 0x%I64X\n", operation, header.Version, header.PinId,
             header.Capability, header.Flags);
}

UnitLimits ReadUnitLimits(const CrvExtUnit& unit, ULONG id) {
    XUControlRange<int64_t> range;
    unit.GetControlRange(id, range);
    return {WithoutSignExtension(unit, id, range.maximum), WithoutSignExtension(unit, id, range.step)};
}

HRESULT ReadUnitBits(const CrvExtUnit& unit, ULONG id, uint32_t& bits) {
    int64_t value = 0;
    const HRESULT hr = unit.GetControlValue(id, value);
    bits = WithoutSignExtension(unit, id, value);
    return hr;
}

}  // namespace cvdmft
