// The distance of every set pixel of a mask from the nearest zero pixel. The plane's edge is not background.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The distance everywhere in a mask without a zero pixel.
inline constexpr float kMaxDistance = 8192.0f;

// The lengths of a step to a neighbouring pixel.
struct ChamferWeights {
    float straight = 0;
    float diagonal = 0;
};

void chamfer_distance(ConstPlane mask, PlaneView<float> distance, ChamferWeights weights, Scratch& scratch);

// `chamfer_distance` with the weights that come closest to the Euclidean distance.
void distance_transform(ConstPlane mask, PlaneView<float> distance, Scratch& scratch);

// The largest value; -9999 when there is none.
float plane_max_u8(std::span<const uint8_t> values);
float plane_max_f32(std::span<const float> values);

}  // namespace cvdmft::blur
