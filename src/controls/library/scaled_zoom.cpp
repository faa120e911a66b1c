#include "controls/legacy_property.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

constexpr int64_t kNoZoom = 100;
constexpr int64_t kZoomStep = 10;

}  // namespace

HRESULT CLegacyProperty::KeShEdgeGetZoom(const KsRequest& request, IControlServices&) {
    const TraceScope trace("CLegacyProperty::KeShEdgeGetZoom");
    LONG& value = request.Payload<ClassicPayload>()->Value;
    value = static_cast<LONG>((value - kNoZoom) / kZoomStep);
    return S_OK;
}

HRESULT CLegacyProperty::KeShEdgeSetZoom(const KsRequest& request, IControlServices&) {
    const TraceScope trace("CLegacyProperty::KeShEdgeSetZoom");
    LONG& value = request.Payload<ClassicPayload>()->Value;
    value = static_cast<LONG>(kNoZoom + value * kZoomStep);
    return S_OK;
}

}  // namespace cvdmft
