// A conversion for frames whose rows have gaps between them. It keeps the contract of a ConvertFunction.
#pragma once

#include "imaging/convert.h"

namespace cvdmft {

// YUY2ToRGB24 with gaps between rows. Bits 16 to 31 of `options.extra` are the source's row step and bits 0 to 15
// the target's; 0 means no gaps. The result counts the pixels' bytes, without the gaps.
ConvertResult YUY2ToRGB24Strided(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options = {});

}  // namespace cvdmft
