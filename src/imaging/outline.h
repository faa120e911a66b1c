#pragma once

#include "imaging/frame.h"
#include "util/face_box.h"

namespace cvdmft {

struct YuvColour {
    uint8_t y;
    uint8_t u;
    uint8_t v;
};

inline constexpr YuvColour kOutlineRed{76, 84, 255};

// Draws the inner edge of a box, two pixels thick, into a YUY2 frame. A box that is empty or ends outside the frame
// is not drawn; what lies left of the frame or above it is left out.
void DrawOutline(Bytes frame, FrameSize size, FaceBox box, YuvColour colour);

}  // namespace cvdmft
