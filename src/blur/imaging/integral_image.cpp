/*
 * Builds summed-area tables in place and reads box means from them. Each row is first filled with
 * its terms, then turned into running sums and added to the finished row above, so no extra buffer
 * is needed.
 */
#include "blur/imaging/integral_image.h"

#include <functional>

#include "blur/imaging/pixel_loops.h"

namespace cvdmft::blur {
namespace {

// Turns row `y` from values into table entries; the rows above it must be finished.
void integrate_row(Integral sums, int y) {
    const Integral row = row_of(sums, y);
    uint32_t sum = 0;
    for (uint32_t& entry : row) {
        // The values 1, 2, 3 become 1, 3, 6; under a finished row of 4, 5, 6 the entries end as 5,
        // 8, 12.
        entry = sum += entry;
    }
    if (y > 0) {
        map_pixels(row, std::plus(), row, row_of(sums, y - 1));
    }
}

template <typename Term, typename... Planes>
void integrate(Integral sums, Term term, Planes... planes) {
    // Rows must go from top to bottom, because each one reads the finished entries above it.
    for (int y = 0; y < sums.height; ++y) {
        map_pixels(row_of(sums, y), term, row_of(planes, y)...);
        integrate_row(sums, y);
    }
}

}  // namespace

void integral_image(ConstPlane source, Integral sums) {
    integrate(sums, std::identity(), source);
}

void weighted_value_integral(ConstPlane source, ConstPlane mask, Integral value_sums) {
    const auto weighted = [](uint8_t value, uint8_t level) { return value * mask_weight(level); };
    integrate(value_sums, weighted, source, mask);
}

void weighted_integral_image(ConstPlane source, ConstPlane mask, Integral value_sums, Integral weight_sums) {
    const auto weight = [](uint8_t level) { return mask_weight(level); };
    weighted_value_integral(source, mask, value_sums);
    integrate(weight_sums, weight, mask);
}

int box_mean(ConstIntegral sums, int x0, int x1, int y0, int y1) {
    if (sums.empty()) {
        return 0;
    }
    x0 = std::clamp(x0, -1, sums.width - 1);
    y0 = std::clamp(y0, -1, sums.height - 1);
    x1 = std::clamp(x1, 0, sums.width - 1);
    y1 = std::clamp(y1, 0, sums.height - 1);
    const int area = (y1 - y0) * (x1 - x0);
    // Entries may wrap at 2^32, since the differences in box_sum wrap back, but the box's own sum
    // must stay below 2^31 for the cast. The signed division also lets a box with swapped edges,
    // whose sum and area are both negative, give the right mean.
    return area == 0 ? 0 : static_cast<int32_t>(box_sum(sums, x0, x1, y0, y1)) / area;
}

}  // namespace cvdmft::blur
