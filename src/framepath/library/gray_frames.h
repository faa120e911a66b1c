// The luma of YUY2 frames.
#pragma once

#include "imaging/frame.h"
#include "imaging/plane.h"

namespace cvdmft {

// The luma, upside down; empty if the frame is too short. With `wideRows` its rows lie three bytes a pixel apart.
PlaneBuffer<uint8_t> YUV2Gray(ConstBytes frame, FrameSize size, bool wideRows);

// Whether the frame is colourless and not dark, as one lit by infrared is. Looks at every eighth row.
bool IsGrayFrame(ConstBytes frame, FrameSize size);

}  // namespace cvdmft
