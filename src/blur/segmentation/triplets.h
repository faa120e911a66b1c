#pragma once

#include <array>
#include <cstdint>

#include "blur/imaging/types.h"

namespace cvdmft::blur {

// The three channels of a pixel side by side, for the routines that compare whole colours.
using Triplet = std::array<uint8_t, 3>;
using TripletPlane = PlaneView<Triplet>;
using ConstTripletPlane = PlaneView<const Triplet>;

void planes_to_triplets(ConstYuvPlanes planes, TripletPlane image);

}  // namespace cvdmft::blur
