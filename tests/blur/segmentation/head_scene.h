// Random inputs for holding the head routines against plain references.
#pragma once

#include <algorithm>
#include <random>

#include "blur/imaging/plain_filters.h"
#include "blur/imaging/types.h"
#include "support/planes.h"

namespace cvdmft::test {

inline YuvImage GreyImage(int width, int height, uint8_t luma) {
    return {Image(width, height, luma), Image(width, height, 128), Image(width, height, 128)};
}

inline int CountOf(const Image& image, uint8_t value) {
    return static_cast<int>(std::ranges::count(image.samples(), value));
}

class HeadScene {
public:
    explicit HeadScene(unsigned seed) : m_random(seed), width(Between(24, 90)), height(Between(16, 50)) {}

    int Between(int low, int high) { return low + static_cast<int>(m_random() % (high - low + 1)); }

    // Overlapping rectangles with a little noise, which give runs and regions as a picture does.
    Image Patches(int low, int high) {
        Image image(width, height, static_cast<uint8_t>(Between(low, high)));
        for (int patch = 0; patch < 12; ++patch) {
            const blur::RoiRect box = Box();
            FillRectangle(image, box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1,
                          Between(low, high));
        }
        for (uint8_t& pixel : image.view()) {
            pixel = Between(0, 15) == 0 ? Between(low, high) : pixel;
        }
        return image;
    }

    // Patches of 255 that cover about `percent` of the plane.
    Image Mask(int percent) {
        Image mask = Patches(0, 99);
        for (uint8_t& pixel : mask.view()) {
            pixel = pixel < percent ? 255 : 0;
        }
        return mask;
    }

    // On the plane, and often at its border.
    blur::RoiRect Box() {
        const auto [top, bottom] = std::minmax({Coordinate(height), Coordinate(height)});
        const auto [left, right] = std::minmax({Coordinate(width), Coordinate(width)});
        return {top, bottom, left, right};
    }

    // Maybe cleared, inverted or off the plane.
    blur::RoiRect WildBox() {
        const auto edge = [this](int size) { return Between(-size / 2, 3 * size / 2); };
        return Between(0, 7) == 0 ? blur::RoiRect{}
                                  : blur::RoiRect{edge(height), edge(height), edge(width), edge(width)};
    }

private:
    int Coordinate(int size) { return std::clamp(Between(-4, size + 3), 0, size - 1); }

    std::mt19937 m_random;

public:
    const int width;
    const int height;
};

}  // namespace cvdmft::test
