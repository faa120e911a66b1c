// Conversions of layouts that no media type selects. They keep the contract of a ConvertFunction.
#pragma once

#include "imaging/convert.h"

namespace cvdmft {

// YUY2ToRGB24 with gaps between rows. Bits 16 to 31 of `options.extra` are the source's row step and bits 0 to 15
// the target's; 0 means no gaps. The result counts the pixels' bytes, without the gaps.
ConvertResult YUY2ToRGB24Strided(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

// In the source a row of YUY2 alternates with a row of bare luma that shares its chroma. It must be exactly one
// frame, of an even height. The target is always bottom-up.
ConvertResult Packed420ToRGB24(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

}  // namespace cvdmft
