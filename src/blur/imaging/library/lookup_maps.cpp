/*
 * Applies tone curves to chroma and interleaved colour, and fills maps from squared distances. The
 * curve functions work in place.
 */
#include "blur/imaging/library/lookup_maps.h"

namespace cvdmft::blur {

// Pixel 0 reads entry 256, hence the 257 entries. Pixels 100 and 156 both read entry 56; if that
// holds 80 they become 88 and 168.
void apply_lut_centered(Plane plane, std::span<const uint8_t, 257> table) {
    for (uint8_t& pixel : plane) {
        pixel = pixel < 128 ? 128 - table[256 - 2 * pixel] / 2 : 128 + table[2 * pixel - 256] / 2;
    }
}

void apply_lut_rgb(TripletPlane image, const Lut& table) {
    ApplyLut({reinterpret_cast<uint8_t*>(image.data), 3 * image.width, image.height}, table);
}

void sq_distance_map(PlaneView<double> map) {
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            map.at(x, y) = x * x + y * y;
        }
    }
}

void radial_weight_map(PlaneView<double> map, double peak, double strength) {
    // At least 1, since a 1 by 1 map would otherwise divide by zero.
    const double corner = std::max(map.width * map.width / 4 + map.height * map.height / 4, 1);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const int dx = x - map.width / 2;
            const int dy = y - map.height / 2;
            // Equals `strength` at the centre and 0 at the corner distance. At a strength of 2 it
            // reaches 1 halfway along the squared distance, and clipping flattens everything
            // inside.
            const double closeness = (corner - (dx * dx + dy * dy)) * strength / corner;
            map.at(x, y) = ClipDouble(closeness * (peak - 1.0) + 1.0, peak, 1.0);
        }
    }
}

uint32_t init_recip_table_2(RecipTable& table) {
    table = recip_table;
    return table.back().multiplier - 1;
}

}  // namespace cvdmft::blur
