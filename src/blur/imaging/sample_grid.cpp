#include "blur/imaging/sample_grid.h"

#include <algorithm>

#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {

void fill_odd_columns(Plane plane) {
    for (int y = 0; y < plane.height; y += 2) {
        uint8_t* row = plane.row(y);
        for (int x = 1; x < plane.width - 1; x += 2) {
            row[x] = midpoint_of(row[x - 1], row[x + 1]);
        }
    }
}

void fill_odd_rows(Plane plane) {
    const auto between = [](uint8_t above, uint8_t below) { return midpoint_of(above, below); };
    for (int y = 1; y < plane.height - 1; y += 2) {
        map_pixels(row_of(plane, y), between, row_of(plane, y - 1), row_of(plane, y + 1));
    }
}

void repeat_last_row(Plane plane) {
    if (plane.height > 1) {
        std::copy_n(plane.row(plane.height - 2), plane.width, plane.row(plane.height - 1));
    }
}

void fill_between_samples(Plane plane) {
    fill_odd_columns(plane);
    fill_odd_rows(plane);
}

void fill_from_samples(Plane plane) {
    fill_odd_columns(plane);
    for (int y = 0; y < plane.height && plane.width > 1; y += 2) {
        plane.at(plane.width - 1, y) = plane.at(plane.width - 2, y);
    }
    fill_odd_rows(plane);
    repeat_last_row(plane);
}

}  // namespace cvdmft::blur
