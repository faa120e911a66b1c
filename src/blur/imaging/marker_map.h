// The label plane of a marker-controlled flooding, from masks and back to a mask.
#pragma once

#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

// Every positive value names a region.
using MarkerMap = PlaneView<int32_t>;

inline constexpr int32_t kBoundaryLabel = -1;
inline constexpr int32_t kUndecidedLabel = 0;
inline constexpr int32_t kBackgroundLabel = 1;
inline constexpr int32_t kForegroundLabel = 2;

// Foreground or background where the two masks agree, undecided where they differ.
void marker_from_masks(ConstPlane first, ConstPlane second, MarkerMap markers);

// Everything but the background and the boundaries becomes foreground.
void label_to_mask(PlaneView<const int32_t> labels, Plane mask);

}  // namespace cvdmft::blur
