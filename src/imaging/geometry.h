// Turning, mirroring and zooming of a YUY2 frame in place. Any thread may call, each with buffers of its own.
//
// `work` is the caller's scratch memory: the length of one YUY2 frame is always enough. A failure, such as a
// frame shorter than its size, leaves the frame as it was.
#pragma once

#include "imaging/frame.h"

namespace cvdmft {

// Turns clockwise by a multiple of 90 degrees. The frame keeps its size, so a picture turned on its side is
// scaled to fit and centred on black. A failure is traced.
bool RotateYUY2(Bytes frame, Bytes work, FrameSize size, int angle);

inline constexpr uint32_t kMirrorLeftRight = 1;
inline constexpr uint32_t kFlipUpsideDown = 2;

// `mode` is none, one or both of the bits above; any larger value flips.
bool MirrorYUY2(Bytes frame, FrameSize size, uint32_t mode);

// Where the zoomed view lies along one side: -range / 2 is the left or top edge, range / 2 the opposite one.
// A position beyond that counts as the edge, and without a range the view is centred.
struct ZoomAxis {
    int position = 0;
    int range = 0;
};

struct ZoomView {
    static constexpr int kNoZoom = 100;

    bool Magnifies() const { return percent > kNoZoom; }

    int percent = kNoZoom;
    ZoomAxis pan;
    ZoomAxis tilt;
};

// Does nothing at 100 percent or less. A failure is traced.
bool ZoomYUY2(Bytes frame, Bytes work, FrameSize size, ZoomView view);

// Fills the frame with `region`, which must lie inside it and have an even x and width. Traces nothing.
PixelStatus EnlargeRegionYUY2(Bytes frame, Bytes work, FrameSize size, FrameRect region);

}  // namespace cvdmft
