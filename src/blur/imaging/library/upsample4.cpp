#include "blur/imaging/library/upsample4.h"

#include "blur/imaging/pixel_loops.h"
#include "blur/imaging/sample_grid.h"
#include "blur/imaging/types.h"

namespace cvdmft::blur {
namespace {

// Completes a row or column of which every fourth sample is set. Its last sample becomes `last`.
template <typename At>
void fill_quarters(At at, int size, uint8_t last) {
    for (int i = 4; i < size; i += 4) {
        at(i - 2) = midpoint_of(at(i - 4), at(i));
        at(i - 1) = midpoint_of(at(i - 2), at(i));
        at(i - 3) = midpoint_of(at(i - 4), at(i - 2));
    }
    at(size - 1) = last;
    at(size - 3) = midpoint_of(size > 4 ? at(size - 5) : last, last);
    at(size - 2) = midpoint_of(at(size - 3), last);
}

}  // namespace

void upsample4(ConstPlane source, Plane destination) {
    if (source.empty()) {
        return;
    }
    sample_grid(destination, 4, [=](int x, int y) { return source.at(x / 4, y / 4); });
    for (int y = 0; y < destination.height; y += 4) {
        const auto in_row = [=](int x) -> uint8_t& { return destination.at(x, y); };
        fill_quarters(in_row, destination.width, source.at(source.width - 1, y / 4));
    }
    for (int x = 0; x < destination.width; ++x) {
        const auto in_column = [=](int y) -> uint8_t& { return destination.at(x, y); };
        fill_quarters(in_column, destination.height, source.at(x / 4, source.height - 1));
    }
}

void upsample4_mask(ConstPlane source, Plane destination) {
    upsample4(source, destination);
    const auto binarise = [](uint8_t level) { return level < 200 ? kBackground : kForeground; };
    map_pixels(destination, binarise, destination);
}

}  // namespace cvdmft::blur
