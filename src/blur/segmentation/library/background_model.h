// A background colour for every pixel, with thresholds that adapt to that pixel's noise.
#pragma once

#include <array>

#include "blur/imaging/colour.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// A model whose luma thresholds are all 0 has not started yet.
struct BackgroundModel {
    YuvPlanes colour;
    YuvPlanes threshold;
};

// Pixels within `factor` times their thresholds move the model by `rate` (0..1). `changed` marks the pixels that are
// still far from the model afterwards.
void bg_model_update(ConstYuvPlanes frame, BackgroundModel model, Plane changed, double rate, double factor);

// The same where `foreground` is below 100. A model that has not started takes the frame as its colours.
void bg_model_update_masked(ConstYuvPlanes frame, BackgroundModel model, ConstPlane foreground, double rate,
                            double factor);

// The saturated sum of the three differences.
void bg_difference(ConstYuvPlanes frame, ConstYuvPlanes background, Plane output);

// 255 within the thresholds, falling with each multiple of them. Writes nothing before the model has started.
void bg_similarity(ConstYuvPlanes frame, BackgroundModel model, Plane output);

// The first colour is matched chiefly by its chroma. With a count above two every colour matches.
struct Codebook {
    std::array<Yuv, 2> means;
    int count = 0;
};

// The similarity to the nearer colour; 0 on strong diagonal steps of the luma.
void codebook_similarity(ConstYuvPlanes frame, const Codebook& codebook, Plane output);

}  // namespace cvdmft::blur
