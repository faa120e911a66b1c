// The vectorised loops that the plane routines share. Hand them lambdas that capture by value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "imaging/plane.h"
#include "imaging/vectorize.h"

namespace cvdmft::blur {

// Calls `visit(index)` for 0..count-1. No call may read what another writes.
template <typename Visit>
void for_each_index(size_t count, Visit visit) {
    Vectorized([=] {
        CVDMFT_IVDEP
        for (size_t index = 0; index < count; ++index) {
            visit(index);
        }
    });
}

// output[i] = operation(inputs[i]...). The output may be one of the inputs.
template <typename T, typename Operation, typename... Inputs>
void map_pixels(PlaneView<T> output, Operation operation, Inputs... inputs) {
    for_each_index(output.size(), [=](size_t i) { output[i] = static_cast<T>(operation(inputs[i]...)); });
}

// The sum of term(inputs[i]...) over all pixels, modulo 2^32.
template <typename Term, typename... Inputs>
uint32_t sum_pixels(Term term, ConstPlane first, Inputs... others) {
    return Vectorized([=] {
        uint32_t sum = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            sum += term(first[i], others[i]...);
        }
        return sum;
    });
}

constexpr uint8_t abs_difference(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::max(a, b) - std::min(a, b));
}

// Integer division in floats, which vectorise. Exact while both operands lie below 2^23.
constexpr int small_quotient(int dividend, int divisor) {
    return static_cast<int>(static_cast<float>(dividend) / static_cast<float>(divisor));
}

struct Neighbourhood {
    uint8_t up_left, up, up_right;
    uint8_t left, centre, right;
    uint8_t down_left, down, down_right;
};

// `read(dx, dy)` gives the pixel at that offset from the centre.
template <typename Read>
Neighbourhood read_neighbourhood(Read read) {
    return {read(-1, -1), read(0, -1), read(1, -1), read(-1, 0), read(0, 0),
            read(1, 0),   read(-1, 1), read(0, 1),  read(1, 1)};
}

// Calls `visit(index, neighbourhood)` for every pixel, with the border replicated. The inner rows run as one
// long loop and the side columns are then visited again, so `visit` must only store, and not into `source`.
template <typename Visit>
void for_each_neighbourhood(ConstPlane source, Visit visit) {
    const int width = source.width;
    const int height = source.height;
    if (width > 2 && height > 2) {
        for_each_index(source.size() - 2 * width - 2, [=](size_t i) {
            const size_t index = i + width + 1;
            const uint8_t* centre = source.data + index;
            visit(index, read_neighbourhood([=](int dx, int dy) { return centre[dy * width + dx]; }));
        });
    }
    for (int y = 0; y < height; ++y) {
        const int step = y == 0 || y == height - 1 ? 1 : std::max(width - 1, 1);
        for (int x = 0; x < width; x += step) {
            visit(static_cast<size_t>(y) * width + x, read_neighbourhood([=](int dx, int dy) {
                      return source.at(std::clamp(x + dx, 0, width - 1), std::clamp(y + dy, 0, height - 1));
                  }));
        }
    }
}

// One row as a plane of its own.
template <typename T>
PlaneView<T> row_of(PlaneView<T> plane, int y) {
    return {plane.row(y), plane.width, 1};
}

}  // namespace cvdmft::blur
