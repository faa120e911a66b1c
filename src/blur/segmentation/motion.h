// Where the picture has changed since an earlier frame.
#pragma once

#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct MotionThresholds {
    int y = 0;
    int u = 0;
    int v = 0;
};

// Marks the pixels where a channel differs from `previous` by its threshold or more, then makes `current` the
// previous picture. An all-zero previous Y plane means no history, and gives an empty mask.
void motion_mask(ConstYuvPlanes current, YuvPlanes previous, Plane mask, MotionThresholds thresholds);

// 255 from `threshold` on, else 0. The destination may be the source.
void threshold_plane(ConstPlane source, Plane destination, int threshold);

// Thresholds a frame difference to 0/255, in place if need be, and counts the moving pixels around the head.
// Without a box it writes nothing and returns 0.
int motion_preprocess(ConstPlane source, Plane destination, int threshold, RoiRect roi);

}  // namespace cvdmft::blur
