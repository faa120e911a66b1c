// Operations of the transform that no camera is given at present.
#include "controls/extended_payloads.h"
#include "transform/cvdmft.h"

namespace cvdmft {
namespace {

struct FixedRoiPayload {
    KSCAMERA_EXTENDEDPROP_HEADER header;
    KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROLHEADER regions;  // The capabilities' header is laid out alike.
};

// None of these sizes is that of what is written; they are what a client is told.
constexpr ULONG kRoiBufferSize = 64;
constexpr ULONG kRoiOuterSize = 56;
constexpr ULONG kRoiInnerSize = 24;
constexpr ULONG kRoiBytesReturned = 40;

// `announcedSize` answers a request that only asks for the length.
HRESULT GetFixedRoi(const KsRequest& request, const char* operation, ULONG announcedSize) {
    if (!request.IsGet()) {
        return E_NOTIMPL;
    }
    if (request.dataLength == 0) {
        DbgPrint("<DMFT> %s, query length\n", operation);
        return request.NeedsBytes(announcedSize);
    }
    auto* payload = request.Payload<FixedRoiPayload>(kRoiBufferSize);
    if (!payload) {
        DbgPrint("<DMFT> %s, not engouth buffer\n", operation);
        return request.NeedsBytes(kRoiBufferSize);
    }
    *payload = {};
    Answer(payload->header, kRoiOuterSize, 0, 0);
    payload->header.PinId = KSCAMERA_EXTENDEDPROP_FILTERSCOPE;
    payload->regions.Size = kRoiInnerSize;
    payload->regions.ControlCount = 1;
    *request.bytesReturned = kRoiBytesReturned;
    return S_OK;
}

}  // namespace

HRESULT CCvDMFT::RoiConfigCapsHandler(CExtendedProperty&, const KsRequest& request, IControlServices&) {
    if (request.IsSet()) {
        DbgPrint("<DMFT> RoiConfigCaps not support SET request\n");
        return E_FAIL;
    }
    return GetFixedRoi(request, "RoiConfigCaps get", kRoiBufferSize);
}

HRESULT CCvDMFT::RoiIspControlHandler(CExtendedProperty&, const KsRequest& request, IControlServices&) {
    if (request.IsSet()) {
        DbgPrint("<DMFT> RoiIspControl SET request\n");
        return E_NOTIMPL;
    }
    return GetFixedRoi(request, "RoiIspControl GET", sizeof(FixedRoiPayload));
}

HRESULT CCvDMFT::PatchFirmwareRegister() {
    static constexpr std::pair<uint16_t, uint8_t> kSignature[] = {{0xC9C4, 0xC2}, {0xC911, 0x00}, {0xC912, 0x22}};
    bool matches = true;
    for (const auto& [address, expected] : kSignature) {
        uint8_t value = 0;
        if (const HRESULT hr = cmdXMemRead(address, value); FAILED(hr)) {
            return hr;
        }
        matches &= value == expected;
    }
    return matches ? Chip().WriteMemory({0, 0xFEBA}, 3, {kMemoryWriteFailure.command, "1 cmdXMemWrite set fail"})
                   : S_OK;
}

}  // namespace cvdmft
