/*
 * Describes each pixel by its contrast with adjacent ones, as an absolute difference or as a bit
 * code, with both public routines walking a box and sharing the diagonal helper.
 */
#include "blur/segmentation/library/texture_maps.h"

#include <array>
#include <cstdlib>

#include "blur/segmentation/box_walk.h"

namespace cvdmft::blur {
namespace {

constexpr std::array<Position, 8> kClockwise{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// Needs x and y of at least 1, since it reads the upper-left pixel without a bounds check.
uint8_t diagonal_step(ConstPlane input, int x, int y) {
    return static_cast<uint8_t>(std::abs(input.at(x - 1, y - 1) - input.at(x, y)));
}

uint8_t neighbour_code(ConstPlane input, int x, int y) {
    unsigned code = 0;
    for (size_t bit = 0; bit < kClockwise.size(); ++bit) {
        const Position neighbour{x + kClockwise[bit].x, y + kClockwise[bit].y};
        // Equal neighbours and those off the plane leave their bit at 0. If only the upper and
        // right ones are brighter, bits 1 and 3 give the code 10.
        if (input.contains(neighbour.x, neighbour.y) && input.at(neighbour.x, neighbour.y) > input.at(x, y)) {
            code |= 1u << bit;
        }
    }
    return static_cast<uint8_t>(code);
}

}  // namespace

void diagonal_difference(ConstPlane input, Plane output) {
    for_each_in_box(input, {.top = 1, .bottom = input.height - 1, .left = 1, .right = input.width - 1},
                    [=](int x, int y) { output.at(x, y) = diagonal_step(input, x, y); });
}

void neighbour_code_map(ConstPlane input, Plane output) {
    for_each_in_box(input, whole_plane(input), [=](int x, int y) {
        output.at(x, y) = x >= 2 && y >= 2 ? diagonal_step(input, x, y) : neighbour_code(input, x, y);
    });
}

}  // namespace cvdmft::blur
