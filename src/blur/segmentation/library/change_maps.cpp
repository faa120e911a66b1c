/*
 * Rates each pixel by the strongest of four signals, the edge strength of both planes and their
 * absolute change since the previous ones, and scales the result to a byte. The two public maps
 * differ only in the kernel they pass. The output must not share memory with `a` or `b`, whose
 * neighbouring pixels are still read for later results.
 */
#include "blur/segmentation/library/change_maps.h"

#include <array>

#include "blur/imaging/library/pixels.h"

namespace cvdmft::blur {
namespace {

struct EdgeKernel {
    int radius;
    // By the distance across the edge, from 1, and then by the distance along it, from 0.
    std::array<std::array<int, 4>, 3> weights;
    // The sum of the weights on one side of the edge, 4 or 32, so a clean step of 100 gives a
    // strength of 100 with either kernel.
    int divisor;
    int sixteenths;
};

constexpr EdgeKernel kSobel = {1, {{{2, 1}}}, 4, 16};
constexpr EdgeKernel kWide = {3, {{{2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 1, 1}}}, 32, 10};

int edge_strength(ConstPlane plane, int x, int y, const EdgeKernel& kernel) {
    const auto at = [&](int dx, int dy) {
        return plane.at(std::clamp(x + dx, 0, plane.width - 1), std::clamp(y + dy, 0, plane.height - 1));
    };
    int horizontal = 0;
    int vertical = 0;
    for (int across = 1; across <= kernel.radius; ++across) {
        for (int along = -kernel.radius; along <= kernel.radius; ++along) {
            const int weight = kernel.weights[across - 1][std::abs(along)];
            horizontal += weight * (at(across, along) - at(-across, along));
            vertical += weight * (at(along, across) - at(along, -across));
        }
    }
    return std::max(std::abs(horizontal), std::abs(vertical)) / kernel.divisor;
}

void change_map(ConstPlane a, ConstPlane b, ConstPlane previous_a, ConstPlane previous_b, Plane output,
                const EdgeKernel& kernel) {
    for_each_pixel(output, [&](int x, int y) {
        const int strength = std::max({edge_strength(a, x, y, kernel), std::abs(a.at(x, y) - previous_a.at(x, y)),
                                       edge_strength(b, x, y, kernel), std::abs(b.at(x, y) - previous_b.at(x, y))});
        // Rounds to the nearest sixteenth part before the gain of 8: a strength of 20 gives 160
        // with the small kernel and 104 with the wide one. They saturate from strengths of 32 and
        // 51.
        output.at(x, y) = clamp_to_byte(8 * ((kernel.sixteenths * strength + 8) >> 4));
    });
}

}  // namespace

void edge_change_map(ConstPlane a, ConstPlane b, ConstPlane previous_a, ConstPlane previous_b, Plane output) {
    change_map(a, b, previous_a, previous_b, output, kSobel);
}

void edge_change_map_7(ConstPlane a, ConstPlane b, ConstPlane previous_a, ConstPlane previous_b, Plane output) {
    change_map(a, b, previous_a, previous_b, output, kWide);
}

}  // namespace cvdmft::blur
