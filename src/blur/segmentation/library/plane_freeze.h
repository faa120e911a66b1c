// Where a picture has changed against a reference, these either put saved content back or renew the reference.
// The block routines divide the plane into 8 x 8 blocks and judge each with its surroundings; the pixel routines judge
// each pixel with the 10 x 10 window around it. The caller starts the references and saved planes from a first frame.
#pragma once

#include <array>

#include "blur/imaging/scratch.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {

struct HeldPlane {
    Plane current;
    Plane saved;
};

inline constexpr int kFreezeBlocksPerSide = 8;

// For how many more quiet calls each block stays frozen; starts as zeros.
using FreezeCounters = std::array<int, kFreezeBlocksPerSide * kFreezeBlocksPerSide>;

// A block in which `tested` has changed shows the saved content of all three planes until its third quiet call.
// Quiet blocks are saved, except for `tested`.
void block_freeze(HeldPlane tested, HeldPlane first, HeldPlane second, FreezeCounters& counters);

// A pixel at which `tested` has changed shows the saved content of all three planes. Quiet pixels are saved, except
// for `fixed`.
void pixel_freeze(HeldPlane fixed, HeldPlane tested, HeldPlane following, Scratch& scratch);

// The reference takes over what has changed.
void block_reference_update(ConstYuvPlanes picture, YuvPlanes reference);
void pixel_reference_update(ConstYuvPlanes picture, YuvPlanes reference, Scratch& scratch);

// Keeps `held` at its last quiet value wherever the picture moves. `previous` then becomes the picture.
void pixel_freeze_plane(ConstYuvPlanes picture, YuvPlanes previous, HeldPlane held, Scratch& scratch);

}  // namespace cvdmft::blur
