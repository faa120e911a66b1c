/*
 * Maps a region of interest to another frame size, with coordinates cut toward zero and held
 * within 16 bits, and then applies the top margin in target coordinates, even if a zero side
 * skipped the scaling.
 */
#include "imaging/region.h"

#include <algorithm>

namespace cvdmft {
namespace {

constexpr int kTopMarginDivisor = 11;

int16_t Scaled(int16_t coordinate, double ratio) {
    return static_cast<int16_t>(std::clamp<double>(coordinate * ratio, INT16_MIN, INT16_MAX));
}

}  // namespace

RoiRecord ConvertRegion(RoiRecord region, FrameSize from, FrameSize to, bool needsTopMargin) {
    if (from.width != 0 && from.height != 0 && to.width != 0 && to.height != 0) {
        const double across = static_cast<double>(to.width) / from.width;
        const double down = static_cast<double>(to.height) / from.height;
        region = {Scaled(region.top, down), Scaled(region.left, across), Scaled(region.bottom, down),
                  Scaled(region.right, across), region.autoControls};
    }
    const bool isWholeFrame =
        region.top == 0 && region.left == 0 && region.bottom == to.height && region.right == to.width;
    if (needsTopMargin && !isWholeFrame && region.top * kTopMarginDivisor < region.bottom) {
        // The division rounds down, so the added 1 carries the top past the limit: a bottom of 110
        // gives 11, and 11 x 11 = 121 exceeds 110.
        region.top = static_cast<int16_t>(region.bottom / kTopMarginDivisor + 1);
    }
    return region;
}

bool IsRegionValid(std::span<const int32_t, 6> record) {
    return record[3] > record[2] && record[5] > record[4];
}

}  // namespace cvdmft
