/*
 * Turns each pixel's 3x3 neighbourhood into two absolute Sobel responses and their sum, saturated
 * to bytes.
 */
#include "blur/imaging/sobel.h"

#include <algorithm>
#include <cstdlib>

namespace cvdmft::blur {

void sobel_gradients(ConstPlane source, Plane horizontal, Plane vertical, Plane sum) {
    for_each_neighbourhood(source, [=](size_t i, Neighbourhood n) {
        const auto across = static_cast<int16_t>(std::abs(sobel_x(n)));
        const auto down = static_cast<int16_t>(std::abs(sobel_y(n)));
        horizontal[i] = static_cast<uint8_t>(std::min<int16_t>(across, 255));
        vertical[i] = static_cast<uint8_t>(std::min<int16_t>(down, 255));
        // One response reaches at most 4 x 255 = 1020, so the sum of both, 2040, still fits
        // int16_t.
        sum[i] = static_cast<uint8_t>(std::min<int16_t>(static_cast<int16_t>(across + down), 255));
    });
}

}  // namespace cvdmft::blur
