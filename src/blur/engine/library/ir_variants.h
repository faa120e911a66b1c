// Forms of the IR routines without tuning or state.
#pragma once

#include "blur/engine/binarization.h"
#include "blur/engine/ir_correction.h"
#include "blur/segmentation/motion.h"

namespace cvdmft::blur {

// Lens shading at half strength.
inline void ir_transfer_plane_fixed(Plane ir, Scratch& scratch) {
    constexpr int kHalfRate = 16;
    ir_transfer_plane(ir, kHalfRate, scratch);
}

// Applies the frame's own best threshold.
inline void binarization_simple(ConstPlane source, Plane destination, int offset) {
    threshold_plane(source, destination, otsu_threshold(histogram_of(source), offset));
}

}  // namespace cvdmft::blur
