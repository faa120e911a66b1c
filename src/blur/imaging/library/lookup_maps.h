// Further uses of tone curves, and maps of the distance from a point.
#pragma once

#include <cstdint>
#include <span>

#include "blur/imaging/lut.h"
#include "blur/imaging/packed_image.h"
#include "blur/imaging/recip_table.h"

namespace cvdmft::blur {

// For chroma: the curve applies to twice the distance from 128, on both sides alike.
void apply_lut_centered(Plane plane, std::span<const uint8_t, 257> table);

void apply_lut_rgb(TripletPlane image, const Lut& table);

// The squared distance from the top-left corner.
void sq_distance_map(PlaneView<double> map);

// Falls with the squared distance from the centre, to 1 in the corners. At a `strength` of 1 the centre just
// reaches `peak`; more flattens the top.
void radial_weight_map(PlaneView<double> map, double peak, double strength);

// Fills `table` as `init_recip_table` does. Returns the quotient behind its last entry.
uint32_t init_recip_table_2(RecipTable& table);

}  // namespace cvdmft::blur
