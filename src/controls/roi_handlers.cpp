// The regions of interest. The Size in the outer header of both answers is fixed, whatever follows it.
#include <algorithm>
#include <bit>
#include <span>
#include <vector>

#include "controls/auto_controls.h"
#include "controls/extended_handlers.h"
#include "controls/extended_payloads.h"
#include "controls/roi_sender.h"
#include "util/trace.h"

namespace cvdmft {
namespace {

using Header = KSCAMERA_EXTENDEDPROP_HEADER;
using IspHeader = KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROLHEADER;
using IspControl = KSCAMERA_EXTENDEDPROP_ROI_ISPCONTROL;
using IspRegion = KSCAMERA_EXTENDEDPROP_ROI_EXPOSURE;

// Only the counted records need be there.
struct CapsPayload {
    Header header;
    KSCAMERA_EXTENDEDPROP_ROI_CONFIGCAPSHEADER capsHeader;
    // One place for each entry of kRoiTargets, which is the most that GetCaps can write.
    KSCAMERA_EXTENDEDPROP_ROI_CONFIGCAPS records[std::size(kRoiTargets)];
};

constexpr ULONG kCapsHeaderSize = 64;
// The smallest SET that is accepted: both headers and no controls.
constexpr ULONG kEmptyIspSize = sizeof(Header) + sizeof(IspHeader);
// Must name the same controls as kRoiTargets. RoiCapsHandler sizes the answer by counting these
// bits, while GetCaps writes a record for each matching target, so a target missing here would be
// written past the checked size.
constexpr uint16_t kKnownAutoControls = kRoiAutoExposure | kRoiAutoWhiteBalance | kRoiAutoFocus;
// Traced only. It has no entry in kRoiTargets and adds nothing to the size.
constexpr uint16_t kRoiAutoIris = 0x2;

// The request must hold at least `size` bytes, with room for one record for each known bit in
// autoControls.
void GetCaps(const KsRequest& request, ULONG size, uint16_t autoControls, uint32_t& roiCapabilities) {
    // The count below starts from this zero, and fields that are not assigned are answered as
    // zero.
    std::ranges::fill(request.Bytes().subspan(sizeof(Header)), 0);
    CapsPayload& payload = *request.Payload<CapsPayload>(size);
    payload.header.Version = 1;
    payload.header.Size = kCapsHeaderSize;
    payload.header.Result = 0;
    payload.capsHeader.Size = size;
    for (const RoiTarget& target : kRoiTargets) {
        if (autoControls & target.autoControl) {
            // The count doubles as the index, so records stay packed: with exposure and focus but
            // no white balance they take places 0 and 1.
            payload.records[payload.capsHeader.ConfigCapCount++] = {
                .ControlId = target.controlId, .MaxNumberOfROIs = 1, .Capability = kAutoFlag | kManualFlag};
            // Kept for later SETs: ApplyRegions turns these flags back into automatic controls
            // through AutoControlsOf. Flags are only added here.
            roiCapabilities |= target.configFlag;
        }
    }
    if (autoControls & kRoiAutoIris) {
        DbgPrint("<DMFT> ROICapHandler encounter an unknow ROI bitmap value=2 \n");
    }
}

// The controls that follow an IspHeader. They are views of the bytes that they were read from.
struct ControlList {
    struct Control {
        ULONG id;
        std::span<const IspRegion> regions;
    };

    std::vector<Control> controls;
    uint64_t length = sizeof(IspHeader);  // More than there are bytes if the list is cut short.
};

// `bytes` holds at least the header. No count is believed beyond them.
ControlList ReadControls(std::span<const uint8_t> bytes) {
    ControlList list;
    // The count comes from the sender. A count that is too large ends at the first control that
    // does not fit, so the loop is bounded by the bytes.
    for (ULONG left = reinterpret_cast<const IspHeader*>(bytes.data())->ControlCount; left > 0; --left) {
        const auto* control = reinterpret_cast<const IspControl*>(bytes.data() + list.length);
        list.length += sizeof(IspControl);
        // The control's own fields may be read only after this test. The pointer above is formed
        // earlier but not yet used.
        if (list.length > bytes.size()) {
            break;
        }
        const ULONG regionCount = control->ROICount;
        // Widened to 64 bits so that a huge ROICount cannot wrap round to a small length and pass
        // the test below.
        list.length += uint64_t{regionCount} * sizeof(IspRegion);
        if (list.length > bytes.size()) {
            break;
        }
        // Only controls that are there with all their regions get into the list.
        list.controls.push_back({control->ControlId, {reinterpret_cast<const IspRegion*>(control + 1), regionCount}});
    }
    return list;
}

// What the trace calls the regions of a control.
struct RegionNames {
    ULONG controlId;
    const char* kept;
    const char* received;
    const char* lineEnd;
};

const RegionNames* RegionNamesOf(ULONG controlId) {
    static constexpr RegionNames kNames[] = {
        {KSPROPERTY_CAMERACONTROL_EXTENDED_WHITEBALANCEMODE, "WhiteBalanceROI", " Got whilteBalanceRect", ""},
        {KSPROPERTY_CAMERACONTROL_EXTENDED_EXPOSUREMODE, "ExposreROI", "Got ExposureRect", "\n"},
        {KSPROPERTY_CAMERACONTROL_EXTENDED_FOCUSMODE, "FocusROI", " Got FocusRect", "\n"},
    };
    const auto* found = std::ranges::find(kNames, controlId, &RegionNames::controlId);
    // Null for a control without a name; the callers then trace it as unknown.
    return found != std::end(kNames) ? found : nullptr;
}

void TraceRegions(std::span<const IspRegion> regions, const char* name, const char* lineEnd) {
    for (uint32_t i = 0; i < regions.size(); ++i) {
        const RECT& box = regions[i].ROIInfo.Region;
        DbgPrint("<DMFT> %s[%d] = (%d,%d,%d,%d), type=%d %s", name, i, box.left, box.top, box.right, box.bottom,
                 regions[i].ROIInfo.RegionOfInterestType, lineEnd);
    }
}

void TraceReceivedControls(const ControlList& list) {
    for (const ControlList::Control& control : list.controls) {
        if (const RegionNames* names = RegionNamesOf(control.id)) {
            TraceRegions(control.regions, names->received, names->lineEnd);
        } else {
            DbgPrint("<DMFT> unkonw ISP control id.\n");
        }
    }
}

void TraceKeptControls(std::span<const uint8_t> kept) {
    // ReadControls reads the header unconditionally, so the kept bytes must hold at least an
    // IspHeader. SetRegions keeps to this, because it accepts no stated size below list.length,
    // which starts at that size.
    const ControlList list = ReadControls(kept);
    DbgPrint("<DMFT> pRoiIspControlHeader: controls=%d, size=%d \n", static_cast<ULONG>(list.controls.size()),
             static_cast<ULONG>(kept.size()));
    for (const ControlList::Control& control : list.controls) {
        const RegionNames* names = RegionNamesOf(control.id);
        if (!names) {
            DbgPrint("<DMFT>  unkonw ISP control id, controlID=%d.\n", control.id);
            continue;
        }
        for (const IspRegion& region : control.regions) {
            const RECT& box = region.ROIInfo.Region;
            DbgPrint("<DMFT> pPropvaleu-> %s=%d,%d,%d,%d \n", names->kept, box.left, box.top, box.right, box.bottom);
        }
    }
}

HRESULT GetRegions(const KsRequest& request, std::span<const uint8_t> kept) {
    // The room needed is for everything kept, though the Size written into the header is the fixed
    // kEmptyIspSize.
    const auto size = static_cast<ULONG>(sizeof(Header) + kept.size());
    auto* header = request.Payload<Header>(size);
    if (!header) {
        return request.NeedsBytes(size);
    }
    Answer(*header, kEmptyIspSize, 0, KSCAMERA_EXTENDEDPROP_CAPS_ASYNCCONTROL | KSCAMERA_EXTENDEDPROP_CAPS_CANCELLABLE);
    header->PinId = KSCAMERA_EXTENDEDPROP_FILTERSCOPE;
    // The copy relies on the Payload check above for its room. The application gets back the bytes
    // of the last accepted SET, not the region converted for the camera.
    std::ranges::copy(kept, request.Bytes().subspan(sizeof(Header)).begin());
    TraceKeptControls(kept);
    return S_OK;
}

// Applications give a region in Q31 fractions of the frame. The camera is sent none of it that lies outside.
RoiRecord ToPixels(const RECT& box, FrameSize frame) {
    const auto scale = [](LONG fraction, int side) {
        // The product needs 64 bits and is formed before the shift. For a side of 640, a half
        // (0x40000000) gives 320 and the largest fraction (0x7FFFFFFF) gives 639; negative
        // fractions become 0. The inner max keeps the upper limit from falling below the lower one
        // when the side is 0, which std::clamp does not allow.
        return static_cast<int16_t>(std::clamp<int64_t>(int64_t{fraction} * side >> 31, 0, std::max(side - 1, 0)));
    };
    return {.top = scale(box.top, frame.height),
            .left = scale(box.left, frame.width),
            .bottom = scale(box.bottom, frame.height),
            .right = scale(box.right, frame.width)};
}

// Hands the controls that are to follow a region over to the camera. Gives the result of the last of them.
HRESULT SwitchToAuto(TransformState& state, uint16_t autoControls) {
    HRESULT hr = S_OK;
    if (autoControls & kRoiAutoFocus) {
        hr = FocusOf(state).SwitchToAutoIfManual();
        // Set whatever the switch returned.
        state.controls.focus.pending = true;
    }
    if (autoControls & kRoiAutoExposure) {
        hr = ExposureOf(state).SwitchToAutoIfManual();
    }
    if (autoControls & kRoiAutoWhiteBalance) {
        hr = WhiteBalanceOf(state).SwitchToAutoIfManual();
    }
    return hr;
}

// The camera has one region for all its automatic controls, so only the first that is given counts.
HRESULT ApplyRegions(std::span<const IspRegion> regions, IControlServices& transform, RoiSender& camera) {
    TransformState& state = transform.State();
    TraceRegions(regions, " Rect", "\n");
    // There must be at least one region; SetRegions has sent empty lists elsewhere.
    const RoiRecord pixels = ToPixels(regions.front().ROIInfo.Region, state.sizes.frame);
    DbgPrint("<DMFT> Translated Rect[0] = (%d,%d,%d,%d) \n", pixels.left, pixels.top, pixels.right, pixels.bottom);
    if (RoiSender::IsEmpty(pixels)) {  // Nothing of it is in the frame, so it is no region and steers nothing.
        camera.SendWholeFrame();
        return S_OK;
    }
    RoiRecord region = transform.ConvertRegion(pixels);
    // Tested after the conversion, so it is the converted region, not the application's rectangle,
    // that can mean "no particular region".
    if (region == RoiSender::kNoRegion) {
        camera.SendWholeFrame();
        return S_OK;
    }
    // The region goes out here before the automatic controls are touched, and again below once
    // they are chosen and switched.
    camera.Send(region);

    region.autoControls = AutoControlsOf(state.controls.roiCapabilities);
    // Leaving exposure out does two things: SwitchToAuto does not take it out of manual, and the
    // camera is not told to let it follow the region.
    if (state.manualExposure) {
        region.autoControls &= ~kRoiAutoExposure;
    }
    // A failure here does not hold back the region. It is returned at the end, after the second
    // send.
    const HRESULT hr = SwitchToAuto(state, region.autoControls);
    // The emptiness test above was made on the pixels before conversion; this one covers the
    // converted region.
    if (camera.SendUnlessEmpty(region)) {
        DbgPrintAs("RoiIspHandler", "ROIControl from Metro, (%d, %d), (%d, %d)\n", region.left, region.top,
                   region.right, region.bottom);
    }
    return hr;
}

HRESULT SetRegions(const KsRequest& request, IControlServices& transform, RoiSender& camera) {
    const RoiRecord limits = camera.ReadLimits();
    DbgPrint("<DMFT> ROIGET_MAX=%d,%d,%d,%d bitmap %d .\n", limits.top, limits.left, limits.bottom, limits.right,
             limits.autoControls);

    // The header can be read because RoiIspHandler has first had the request checked against
    // kEmptyIspSize.
    const std::span<const uint8_t> bytes = request.Bytes().subspan(sizeof(Header));
    const ULONG statedSize = reinterpret_cast<const IspHeader*>(bytes.data())->Size;
    const ControlList list = ReadControls(bytes);
    TraceReceivedControls(list);
    // The stated size must cover the controls found and lie within the bytes. A list that was cut
    // short fails either way: its length exceeds the bytes, so a stated size is either below that
    // length or beyond the bytes too.
    if (statedSize < list.length || statedSize > bytes.size()) {
        // Asks for the larger of the two claims. The length is 64 bits wide, so it is capped
        // before it is narrowed to a ULONG.
        const uint64_t needed = sizeof(Header) + std::max<uint64_t>(statedSize, list.length);
        return request.NeedsBytes(static_cast<ULONG>(std::min<uint64_t>(needed, UINT32_MAX)));
    }
    // From here on a GET answers with these bytes, even if applying the region fails below. Bytes
    // beyond the stated size are not kept.
    transform.State().controls.roiPayload.assign(bytes.begin(), bytes.begin() + statedSize);

    // A SET without a region for its first control returns the camera to the whole frame. Regions
    // of later controls are kept for GET but not applied.
    if (list.controls.empty() || list.controls.front().regions.empty()) {
        camera.SendWholeFrame();
        return S_OK;
    }
    return ApplyRegions(list.controls.front().regions, transform, camera);
}

}  // namespace

HRESULT RoiCapsHandler(CExtendedProperty&, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("RoiCapsHandler");
    const RoiRecord limits = RoiSender(transform).ReadLimits();
    DbgPrint("<DMFT>  ROI max:(%d,%d,%d,%d) %d\n", limits.top, limits.left, limits.bottom, limits.right,
             limits.autoControls);
    // One record for each known control: if the camera reports exposure, focus and iris, the count
    // is 2, because the mask drops iris.
    const int count = std::popcount(static_cast<unsigned>(limits.autoControls & kKnownAutoControls));
    const auto size =
        static_cast<ULONG>(offsetof(CapsPayload, records) + count * sizeof(KSCAMERA_EXTENDEDPROP_ROI_CONFIGCAPS));
    // The size is checked before the kind of request, so a short SET is told the size rather than
    // E_NOTIMPL.
    if (request.Bytes().size() < size) {
        DbgPrint("<DMFT> bufsize=%d, expected size=%d\n", request.dataLength, size);
        return request.NeedsBytes(size);
    }
    if (request.IsGet()) {
        GetCaps(request, size, limits.autoControls, transform.State().controls.roiCapabilities);
        return S_OK;
    }
    if (request.IsSet()) {
        DbgPrint("<DMFT> cannot support set value \n");
    }
    return E_NOTIMPL;
}

HRESULT RoiIspHandler(CExtendedProperty& property, const KsRequest& request, IControlServices& transform) {
    const TraceScope trace("RoiIspHandler");
    RoiSender camera(transform);
    // Called for its side effect: it fetches the mode in which this sender's later sends go out.
    // The limits themselves are not needed here.
    camera.ReadLimits();
    // A GET goes ahead of the common check because GetRegions makes its own, against what is kept.
    if (request.IsGet()) {
        return GetRegions(request, transform.State().controls.roiPayload);
    }
    HRESULT hr = CheckExtendedRequest(request, kEmptyIspSize);
    if (SUCCEEDED(hr)) {
        hr = SetRegions(request, transform, camera);
    }
    if (FAILED(hr)) {
        return hr;
    }
    // Only a SET that succeeded gets here; a GET has returned above and a failed SET raises no
    // event.
    property.SetAsyncEvent();
    return S_OK;
}

}  // namespace cvdmft
