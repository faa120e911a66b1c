// Completes a plane of which only the even pixels of the even rows have been computed.
#pragma once

#include <cstdint>

#include "imaging/plane.h"

namespace cvdmft::blur {

constexpr uint8_t midpoint_of(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a + b) >> 1);
}

// plane(x, y) = sample(x, y) at every `step`th pixel of every `step`th row.
template <typename Sample>
void sample_grid(Plane plane, int step, Sample sample) {
    for (int y = 0; y < plane.height; y += step) {
        for (int x = 0; x < plane.width; x += step) {
            plane.at(x, y) = sample(x, y);
        }
    }
}

// In the even rows, each odd pixel that has two neighbours becomes their midpoint.
void fill_odd_columns(Plane plane);

// Each odd row that has two neighbours becomes their midpoint.
void fill_odd_rows(Plane plane);

// The last row becomes a copy of the one above it.
void repeat_last_row(Plane plane);

// Fills the gaps between the samples; at an even size the last row and column have none to lie between.
void fill_between_samples(Plane plane);

// The same, and the last row and column repeat their neighbours.
void fill_from_samples(Plane plane);

}  // namespace cvdmft::blur
