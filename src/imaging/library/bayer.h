// Raw sensor frames, whose rows alternate between green, blue and red, green. These keep the contract of a
// ConvertFunction and need at least two rows and two columns. The picture comes out upside down, which is how
// RGB24 is stored.
#pragma once

#include "imaging/convert.h"

namespace cvdmft {

ConvertResult BayerToRGB24(ConstBytes source, FrameSize size, Bytes target);

// Samples of 10 bits in little-endian words. `work` takes a byte for each pixel.
ConvertResult BayerRaw10ToRGB24(ConstBytes source, FrameSize size, Bytes target, Bytes work);

// Upright unless `options` says top-down. `work` takes three bytes for each pixel.
ConvertResult BayerToYUY2(ConstBytes source, FrameSize size, Bytes target, ConvertOptions options, Bytes work);

}  // namespace cvdmft
