// Picture effects on YUY2. Each refuses a frame that is shorter than its size, and then writes nothing.
#pragma once

#include "imaging/convert.h"

namespace cvdmft {

// The saturation, in percent, of pixels brighter than `luma`.
struct ChromaGain {
    int luma;
    int percent;
};

// `high` goes before `low`; a pixel that is too dark for both keeps its colour. Source and target may be the same.
ConvertResult ScaleChromaByLuma(ConstBytes source, FrameSize size, Bytes target, ChromaGain high, ChromaGain low);

bool DesaturateYUY2(Bytes frame, int rowStep, FrameSize size);

// Keep one for each stream.
struct EffectWork {
    WorkBuffer first;
    WorkBuffer second;
};

// The warm tone and the dark corners of an old photograph.
bool VignetteToneEffect(Bytes frame, FrameSize size, EffectWork& work);

// Stretches contrast and colour, with a lean towards pink, then smooths flat areas and sharpens edges.
bool EnhanceYUY2(Bytes frame, int rowStep, FrameSize size, EffectWork& work);

}  // namespace cvdmft
