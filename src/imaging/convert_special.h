// A conversion of a layout that no media type selects. It keeps the contract of a ConvertFunction.
#pragma once

#include "imaging/convert.h"

namespace cvdmft {

// In the source a row of YUY2 alternates with a row of bare luma that shares its chroma. It must be exactly one
// frame, of an even height. The target is always bottom-up.
ConvertResult Packed420ToRGB24(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

}  // namespace cvdmft
