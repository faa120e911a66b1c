/*
 * Magnifies part of a YUY2 frame until it fills that same frame. The part comes either from pan,
 * tilt and a percentage or from a rectangle that the caller gives, and both ways end in one
 * routine that checks it, copies it out and scales it back. The work buffer therefore has to hold
 * only the part, not the whole frame.
 */
#include "imaging/geometry.h"
#include "imaging/scale.h"
#include "imaging/yuy2.h"
#include "util/trace.h"

// The visible part is moved to the work buffer and scaled back into the frame, which copies less than the other way
// round.

namespace cvdmft {
namespace {

constexpr int kNoZoom = ZoomView::kNoZoom;
// Keeps the offset's arithmetic within 64 bits.
constexpr int kMaxZoom = 100'000;

// Zooming leaves side * (percent - kNoZoom) / percent samples to move over, and the position picks
// a share of them. Without a usable range the share is 1 of 2, the middle: at twice kNoZoom a side
// of 1280 leaves 640, so the offset is 320.
int ViewOffset(ZoomAxis axis, int percent, int side) {
    if (axis.range <= 0) {
        axis = {.position = 0, .range = 2};
    }
    const int64_t fromEdge = std::clamp<int64_t>(int64_t{axis.range / 2} + axis.position, 0, axis.range);
    return RoundDownToEven(static_cast<int>(fromEdge * (percent - kNoZoom) * side / (int64_t{percent} * axis.range)));
}

// With a margin for the last pixels to blend with, as far as the frame has one.
int ViewLength(int offset, int percent, int side) {
    // At twice kNoZoom a side of 1280 gives 642, but at offset 640 only the remaining 640.
    return std::min(RoundDownToEven(side * kNoZoom / percent + 2), side - offset);
}

FrameRect VisibleRegion(FrameSize size, ZoomView view) {
    const int x = ViewOffset(view.pan, view.percent, size.width);
    const int y = ViewOffset(view.tilt, view.percent, size.height);
    return {x, y, ViewLength(x, view.percent, size.width), ViewLength(y, view.percent, size.height)};
}

bool IsInside(FrameRect region, FrameSize size) {
    // Subtracting a start already known not to be negative avoids the overflow that adding it to
    // the length could cause.
    return region.x >= 0 && region.y >= 0 && region.width <= size.width - region.x &&
           region.height <= size.height - region.y;
}

PixelStatus Magnify(Bytes frame, Bytes work, FrameSize size, FrameRect region, ScaleFactors factors) {
    if (!HoldsYuy2(frame, size) || !HoldsYuy2(work, {region.width, region.height})) {
        return PixelStatus::BadSize;
    }
    if (!IsInside(region, size) || region.x % 2 != 0) {
        return PixelStatus::BadArgument;
    }
    const Plane picture = Yuy2Bytes(frame, size);
    ScaleYuy2(CopyYuy2Region(picture, region, work), picture, factors);
    return PixelStatus::Ok;
}

}  // namespace

bool ZoomYUY2(Bytes frame, Bytes work, FrameSize size, ZoomView view) {
    if (!view.Magnifies()) {
        return true;
    }
    view.percent = std::min(view.percent, kMaxZoom);
    const double factor = static_cast<double>(view.percent) / kNoZoom;
    const PixelStatus status =
        size.IsValid() ? Magnify(frame, work, size, VisibleRegion(size, view), {factor, factor}) : PixelStatus::BadSize;
    if (status != PixelStatus::Ok) {
        DbgPrint("<DMFT> ippiResizeYUV422_8u_C2R failed %s\n", StatusText(status));
    }
    return status == PixelStatus::Ok;
}

PixelStatus EnlargeRegionYUY2(Bytes frame, Bytes work, FrameSize size, FrameRect region) {
    if (region.width <= 0 || region.height <= 0) {
        return PixelStatus::BadSize;
    }
    // The two factors are independent, so a 640x240 region of a 1280x720 frame grows by 2 across
    // and by 3 down.
    return Magnify(frame, work, size, region,
                   {static_cast<double>(size.width) / region.width, static_cast<double>(size.height) / region.height});
}

}  // namespace cvdmft
