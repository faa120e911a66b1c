// Linear scaling and cropping of YUY2, on planes from Yuy2Bytes. The caller has checked sizes and lengths.
#pragma once

#include "imaging/frame.h"
#include "imaging/plane.h"

namespace cvdmft {

struct ScaleFactors {
    double x;
    double y;
};

// Fills `target` with `source` magnified from its upper left corner; beyond its edges the source repeats them.
void ScaleYuy2(ConstPlane source, Plane target, ScaleFactors factors);

// The same with the factors that make the source fill the target.
void StretchYuy2(ConstPlane source, Plane target);

// Copies `region`, whose x and width are even, to the start of `target`, and returns the copy.
Plane CopyYuy2Region(ConstPlane source, FrameRect region, Bytes target);

}  // namespace cvdmft
