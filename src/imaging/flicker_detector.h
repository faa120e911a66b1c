// Finds out, over 90 frames, which of the two power-line settings leaves less banding in the picture.
// Under steady light, where either setting will do, the sensor's noise decides.
// A context belongs to one thread at a time.
#pragma once

#include <memory>

#include "imaging/frame.h"

namespace cvdmft {

struct AutoFlickContext;

struct AutoDetectFlickFree {
    void operator()(AutoFlickContext* context) const;
};

using AutoFlickContextPtr = std::unique_ptr<AutoFlickContext, AutoDetectFlickFree>;

// Null if there is no memory.
AutoFlickContextPtr AutoDetectFlickInit();

// Takes the next YUY2 frame, which must have exactly the length of its size. True asks the caller to switch to the
// other setting: at frame 1 to try it, at frame 65 to go back, and at frame 90 if the trial was the better one.
bool AutoDetectFlick(AutoFlickContext& context, ConstBytes frame, FrameSize size);

// The run is over or a frame was refused. Only a new context starts another.
bool IsFlickRunFinished(const AutoFlickContext& context);

}  // namespace cvdmft
